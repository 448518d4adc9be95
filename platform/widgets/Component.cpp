/*
 * Keeps each component in its owner's list from construction to destruction. The list therefore
 * holds only live children, in creation order. An owner being destroyed deletes them from the
 * back. FindComponent searches that tree, and the layout hooks default to plain names and no
 * nesting.
 */
#include "platform/widgets/Component.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/widgets/LayoutValue.h"

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        // Erase-remove drops every occurrence of this pointer from the owner's list.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    // The vector is checked anew after each delete, because each delete shrinks it through the
    // child's destructor.
    while (!FComponents.empty())
        delete FComponents.back();  // each one removes itself from the list
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // Depth-first: a match deep under an earlier child is found before a direct child that comes
    // later.
    for (TComponent* c : FComponents) {
        if (c->Name() == name)
            return c;
        if (TComponent* inner = c->FindComponent(name))
            return inner;
    }
    return nullptr;
}

bool TComponent::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext&)
{
    if (name == "Name") {
        FName = value.Text();
        return true;
    }
    return false;
}

void TComponent::AdoptLayoutChild(TComponent& child)
{
    // The default refuses nesting and names both components in the exception.
    throw Exception("Layout: " + Name() + " cannot hold " + child.Name());
}
