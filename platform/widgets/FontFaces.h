#pragma once
#include <string>

// A face found on Linux desktops whose letters are as wide as those of a face layouts name (drawn on
// another system), so that text breaks where it was drawn to; the name itself when none is known.
std::string FaceAsWideAs(const std::string& face);
