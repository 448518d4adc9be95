#pragma once

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

// The keys and mouse buttons held during a mouse event.
class TShiftState {
public:
    constexpr TShiftState(unsigned bits = 0) : FBits(bits) {}
    constexpr bool Contains(TShiftFlag flag) const { return (FBits & flag) != 0; }
    constexpr unsigned Bits() const { return FBits; }

private:
    unsigned FBits;
};
