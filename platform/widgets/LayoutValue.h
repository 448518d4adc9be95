#pragma once
#include <string>
#include <vector>

// One property value of a layout file: 12, -11, 'text', True, bvLowered, Image2, ('a' 'b'), [akLeft, akTop].
class LayoutValue {
public:
    enum Kind { Number, String, Identifier, StringList, Set };

    LayoutValue(Kind kind, std::string text, long long number = 0, std::vector<std::string> items = {})
        : FKind(kind), FText(std::move(text)), FNumber(number), FItems(std::move(items)) {}

    int Int() const;
    bool Bool() const;
    // The text of a String or the name of an Identifier.
    const std::string& Text() const;
    const std::vector<std::string>& Items() const;

private:
    Kind FKind;
    std::string FText;
    long long FNumber;
    std::vector<std::string> FItems;
};
