#pragma once
#include <QKeySequence>

// A key coded as ShortCut codes it, for Qt.
QKeySequence KeySequenceOf(int shortCut);
