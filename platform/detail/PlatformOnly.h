#pragma once

// A key that members handing out or taking Qt objects ask for. Only platform code (and the tests)
// include this header, so the program's code cannot call them; the build checks that it does not.
class PlatformOnly {
public:
    PlatformOnly() = default;
};
