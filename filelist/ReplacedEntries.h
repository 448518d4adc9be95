#pragma once
#include "platform/widgets/ListBox.h"

// On a card, which ignores letter case, a.jpg dropped or renamed onto a folder that holds A.JPG
// replaces it (the old file goes to the trash): the entry A.JPG leaves the list, which shows a.jpg.
void RemoveEntriesReplacedUnderOtherSpellings(TStrings& items);
