#include "platform/widgets/Memo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Layout.h"

namespace {
QPlainTextEdit& EditOf(const TMemo& memo)
{
    return *static_cast<QPlainTextEdit*>(memo.Widget(PlatformOnly()));
}
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new QPlainTextEdit)
{
    // No scroll bars, as a memo without them: the lines keep the control's whole width, and wrap only where
    // one is wider than that. Text longer than the control still scrolls with the wheel and the keys.
    EditOf(*this).setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EditOf(*this).setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditOf(*this).setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An edit control's text starts a pixel or two from its frame, not Qt's four: the width is the lines'.
    EditOf(*this).document()->setDocumentMargin(2);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    for (const QString& line : EditOf(*this).toPlainText().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    EditOf(*this).setPlainText(text.join('\n'));
}

bool TMemo::ReadOnly() const
{
    return EditOf(*this).isReadOnly();
}

void TMemo::SetReadOnly(bool readOnly)
{
    EditOf(*this).setReadOnly(readOnly);
}

bool TMemo::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "Lines.Strings")
        SetLines(value.Items());
    else if (name == "ReadOnly")
        SetReadOnly(value.Bool());
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
