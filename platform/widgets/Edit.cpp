/*
 * Wraps a QLineEdit, converting text between std::string and QString in both directions.
 */
#include "platform/widgets/Edit.h"

#include <QLineEdit>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Layout.h"

namespace {
// The widget passed to the base constructor is a QLineEdit, which makes this cast hold.
QLineEdit& LineEditOf(const TEdit& edit)
{
    return *static_cast<QLineEdit*>(edit.Widget(PlatformOnly()));
}
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit)
{
}

std::string TEdit::Text() const
{
    return LineEditOf(*this).text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    LineEditOf(*this).setText(QString::fromStdString(text));
}

void TEdit::SelectAll()
{
    LineEditOf(*this).selectAll();
}

void TEdit::SetFocus()
{
    LineEditOf(*this).setFocus(Qt::OtherFocusReason);
}

bool TEdit::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Only Text is handled here; every other property goes to the base class.
    if (name == "Text")
        SetText(value.Text());
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
