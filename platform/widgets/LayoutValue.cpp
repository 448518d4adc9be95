/*
 * Typed accessors for a parsed layout value. Each one checks the kind the parser gave the value
 * and throws Exception, mostly quoting the text found. A setter that asks for the wrong type
 * therefore turns a mistyped layout value into an error.
 */
#include "platform/widgets/LayoutValue.h"

#include "platform/runtime/Exceptions.h"

int LayoutValue::Int() const
{
    if (FKind != Number)
        throw Exception("Layout: a number expected, found '" + FText + "'");
    return static_cast<int>(FNumber);
}

bool LayoutValue::Bool() const
{
    // Only the bare words True and False, case-sensitive: a quoted 'True' is refused.
    if (FKind == Identifier && (FText == "True" || FText == "False"))
        return FText == "True";
    throw Exception("Layout: True or False expected, found '" + FText + "'");
}

const std::string& LayoutValue::Text() const
{
    if (FKind != String && FKind != Identifier)
        throw Exception("Layout: a text expected");
    return FText;
}

const std::vector<std::string>& LayoutValue::Items() const
{
    if (FKind != StringList && FKind != Set)
        throw Exception("Layout: a list expected, found '" + FText + "'");
    return FItems;
}
