#pragma once
#include <functional>
#include <string>

#include "platform/widgets/Component.h"
#include "platform/widgets/LayoutValue.h"

// What a component needs from the reader while it sets its properties.
class LayoutContext {
public:
    virtual ~LayoutContext() = default;
    // Calls apply with the component of that name, now if it exists, else when the layout is complete.
    virtual void WhenCreated(const std::string& name, std::function<void(TComponent*)> apply) = 0;
    // The form's handler of that name; throws when the form registered none.
    virtual TNotifyEvent Handler(const std::string& name) = 0;
};

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Classes that a layout may create, by class name.
void RegisterComponentClass(const std::string& className, ComponentFactory factory);

template <class T>
void RegisterComponentClass(const std::string& className)
{
    RegisterComponentClass(className, [](TComponent* owner) { return new T(owner); });
}

// Reads `object Name: TClass` ... `end` blocks into root: the outermost block describes root itself,
// nested blocks create components owned by root and placed inside their enclosing component.
// Properties are applied in file order. Throws Exception on a syntax error, an unknown class or property.
void LoadLayout(TComponent& root, const std::string& text, LayoutContext& context);

// Reads a layout compiled into the program (":/app/Picsifter.layout").
std::string ReadLayoutResource(const std::string& resourcePath);
