/*
 * Binds TButton to a QPushButton. A click runs Click through the error reporter; Click first hands
 * the button's ModalResult to its form, then fires OnClick. Default and Cancel are stored,
 * mirrored where Qt has a counterpart, and registered with the form found through the Parent
 * chain. Set before the button has a parent inside a form, they are stored but reach no form.
 */
#include "platform/widgets/Button.h"

#include <QPushButton>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Layout.h"

namespace {
QPushButton& PushButtonOf(const TButton& button)
{
    return *static_cast<QPushButton*>(button.Widget(PlatformOnly()));
}
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton)
{
    // Enter presses the focused button, as Space does; otherwise the form's default button.
    PushButtonOf(*this).setAutoDefault(true);
    // An exception from Click is reported here instead of leaving through Qt's signal dispatch.
    QObject::connect(&PushButtonOf(*this), &QPushButton::clicked, [this] { RunReportingErrors([this] { Click(); }); });
}

std::string TButton::Caption() const
{
    return PushButtonOf(*this).text().toStdString();
}

bool TButton::SetCaption(const std::string& caption)
{
    PushButtonOf(*this).setText(QString::fromStdString(caption));
    return true;
}

TForm* TButton::ParentForm() const
{
    // Follows Parent links, not ownership, and returns the nearest enclosing control that is a
    // TForm.
    for (TWinControl* parent = Parent(); parent; parent = parent->Parent())
        if (auto* form = dynamic_cast<TForm*>(parent))
            return form;
    return nullptr;
}

void TButton::SetDefault(bool value)
{
    FDefault = value;
    PushButtonOf(*this).setDefault(value);
    // Without a form only the flag and the widget's default state change.
    if (TForm* form = ParentForm()) {
        if (value)
            form->SetDefaultButton(this);
        else if (form->DefaultButton() == this)
            form->SetDefaultButton(nullptr);
    }
}

void TButton::SetCancel(bool value)
{
    FCancel = value;
    if (TForm* form = ParentForm()) {
        if (value)
            form->SetCancelButton(this);
        else if (form->CancelButton() == this)
            form->SetCancelButton(nullptr);
    }
}

void TButton::Click()
{
    // The form gets the result before OnClick runs, so the handler already sees it set.
    if (FModalResult != mrNone)
        if (TForm* form = ParentForm())
            form->SetModalResult(FModalResult);
    TWinControl::Click();
}

bool TButton::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Names not handled here go up through TControl to TComponent, which answers false for unknown
    // ones.
    if (name == "Default")
        SetDefault(value.Bool());
    else if (name == "Cancel")
        SetCancel(value.Bool());
    else if (name == "ModalResult")
        SetModalResult(value.Int());
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
