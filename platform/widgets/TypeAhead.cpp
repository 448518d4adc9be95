/*
 * Accumulates typed text, resetting it after a pause, and finds the list entry it names by
 * scanning around from the current one.
 */
#include "platform/widgets/TypeAhead.h"

#include <QApplication>
#include <QString>

const std::string& TypeAhead::Type(const std::string& text)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastTyped > std::chrono::milliseconds(QApplication::keyboardInputInterval()))
        FTyped.clear();
    FLastTyped = now;
    FTyped += text;
    return FTyped;
}

int FindTyped(const std::vector<std::string>& items, const std::string& typed, int current)
{
    const int count = static_cast<int>(items.size());
    if (count == 0 || typed.empty())
        return -1;
    QString prefix = QString::fromStdString(typed);
    // "iii" is "i" three times, not a name that starts so: each press steps on to the next "i" name.
    const bool repeated = prefix.count(prefix.front()) == prefix.size();
    if (repeated)
        prefix.truncate(1);
    // A repeated letter starts past current so that it steps on. New text tests current first, so
    // the selection stays put while it still matches. With a, ib, ic, current 1 and "ii", the
    // search starts at 2 and finds ic.
    const int start = current < 0 ? 0 : (repeated ? current + 1 : current);
    for (int i = 0; i < count; ++i) {
        // Modulo wraps the scan so that each entry is tried once.
        const int index = (start + i) % count;
        if (QString::fromStdString(items[index]).startsWith(prefix, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}
