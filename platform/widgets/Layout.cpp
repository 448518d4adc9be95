/*
 * Reads layout text with one cursor into a tree of components. Run reads the outermost object,
 * which names the root itself. Each nested object is made through the class registry, owned by
 * root and adopted by the object around it. Each property goes to that component's SetProperty in
 * file order. Any failure throws Exception with the line number of the cursor. The registry is a
 * function-local map filled by RegisterComponentClass. ReadLayoutResource only supplies the text,
 * through QFile.
 */
#include "platform/widgets/Layout.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/runtime/Exceptions.h"

namespace {

// Built on first use, so a registration made during static initialization still finds the map
// constructed.
std::map<std::string, ComponentFactory>& Registry()
{
    static std::map<std::string, ComponentFactory> registry;
    return registry;
}

class Parser {
public:
    Parser(const std::string& text, TComponent& root, LayoutContext& context)
        : FText(text), FRoot(root), FContext(context) {}

    void Run()
    {
        // No enclosing component marks the outermost block, which describes root rather than
        // creating anything.
        ReadObject(nullptr);
        SkipBlank();
        if (FPos != FText.size())
            Fail("text after the last 'end'");
    }

private:
    void ReadObject(TComponent* enclosing)
    {
        ExpectWord("object");
        std::string name = ReadWord();
        Expect(':');
        std::string className = ReadWord();
        // Only nested blocks create a component; each is owned by root, however deep it sits, and
        // placed inside its enclosing block's component.
        TComponent* component = &FRoot;
        if (enclosing) {
            auto factory = Registry().find(className);
            if (factory == Registry().end())
                Fail("unknown class " + className);
            component = factory->second(&FRoot);
            component->SetName(name);
            enclosing->AdoptLayoutChild(*component);
        } else {
            FRoot.SetName(name);
        }
        // "end" and "object" are taken as keywords before anything else, so no property can be
        // named either; any other word starts a property assignment.
        for (;;) {
            SkipBlank();
            std::string word = PeekWord();
            if (word == "end") {
                ReadWord();
                return;
            }
            if (word == "object") {
                ReadObject(component);
                continue;
            }
            std::string property = ReadWord();
            Expect('=');
            LayoutValue value = ReadValue();
            // A false return means the class does not know the name, e.g. "unknown property
            // TListBox.Foo".
            if (!component->SetProperty(property, value, FContext))
                Fail("unknown property " + className + "." + property);
        }
    }

    LayoutValue ReadValue()
    {
        SkipBlank();
        char c = Peek();
        if (c == '\'')
            return LayoutValue(LayoutValue::String, ReadString());
        // A leading '-' or digit, then digits: -11 keeps the text "-11" for error messages and the
        // number -11.
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = FPos + 1;
            while (end < FText.size() && std::isdigit(static_cast<unsigned char>(FText[end])))
                ++end;
            std::string digits = FText.substr(FPos, end - FPos);
            FPos = end;
            return LayoutValue(LayoutValue::Number, digits, std::stoll(digits));
        }
        // Quoted strings separated by blanks up to ')': ('a' 'b') gives two items, while ('a' +
        // 'b') gives one item "ab".
        if (c == '(') {
            ++FPos;
            std::vector<std::string> items;
            for (SkipBlank(); Peek() != ')'; SkipBlank())
                items.push_back(ReadString());
            ++FPos;
            return LayoutValue(LayoutValue::StringList, "", 0, std::move(items));
        }
        // Words up to ']', each optionally followed by a comma: [akLeft, akTop] gives akLeft and
        // akTop.
        if (c == '[') {
            ++FPos;
            std::vector<std::string> items;
            for (SkipBlank(); Peek() != ']'; SkipBlank()) {
                items.push_back(ReadWord());
                SkipBlank();
                if (Peek() == ',')
                    ++FPos;
            }
            ++FPos;
            return LayoutValue(LayoutValue::Set, "", 0, std::move(items));
        }
        // Anything else is a bare word such as True or bvLowered; dots are allowed in it.
        return LayoutValue(LayoutValue::Identifier, ReadWord());
    }

    // 'It''s' is one string; adjacent quoted pieces joined by + continue it.
    std::string ReadString()
    {
        // E.g. 'It''s' + ' fine' reads as "It's fine".
        std::string result;
        for (;;) {
            SkipBlank();
            Expect('\'');
            for (;;) {
                if (FPos >= FText.size())
                    Fail("unterminated string");
                char c = FText[FPos++];
                if (c == '\'') {
                    if (Peek() == '\'') {
                        result += '\'';
                        ++FPos;
                        continue;
                    }
                    break;
                }
                if (c == '\n')
                    Fail("line break inside a string");
                result += c;
            }
            // With no '+' the cursor goes back to just after the closing quote, so the blanks that
            // follow are left unread.
            std::size_t save = FPos;
            SkipBlank();
            if (Peek() == '+') {
                ++FPos;
                continue;
            }
            FPos = save;
            return result;
        }
    }

    std::string PeekWord()
    {
        // Fails like ReadWord when no word is there, e.g. text that ends before the closing 'end'.
        std::size_t save = FPos;
        std::string word = ReadWord();
        FPos = save;
        return word;
    }

    std::string ReadWord()
    {
        SkipBlank();
        std::size_t start = FPos;
        // A word is letters, digits, '_' and '.'; an empty one fails.
        while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                                       FText[FPos] == '.'))
            ++FPos;
        if (start == FPos)
            Fail("a name expected");
        return FText.substr(start, FPos - start);
    }

    void ExpectWord(const std::string& word)
    {
        if (ReadWord() != word)
            Fail("'" + word + "' expected");
    }

    void Expect(char c)
    {
        SkipBlank();
        if (Peek() != c)
            Fail(std::string("'") + c + "' expected");
        ++FPos;
    }

    // '\0' at the end of the text matches no expected character, so Expect fails there and the
    // list loops end in a failure instead of reading past the text.
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    // Blanks, and comments from "//" to the end of the line.
    void SkipBlank()
    {
        // Loops because a comment may be followed by more blanks and another comment; on a last
        // line with no line break, find gives npos and min clamps it to the end.
        for (;;) {
            while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
                ++FPos;
            if (FText.compare(FPos, 2, "//") != 0)
                return;
            FPos = std::min(FText.find('\n', FPos), FText.size());
        }
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        int line = 1;
        for (std::size_t i = 0; i < FPos && i < FText.size(); ++i)
            line += FText[i] == '\n';
        throw Exception("Layout of " + FRoot.Name() + ", line " + std::to_string(line) + ": " + what);
    }

    // Only a reference: the text must outlive the parser, as it does for LoadLayout's temporary
    // parser.
    const std::string& FText;
    std::size_t FPos = 0;
    TComponent& FRoot;
    LayoutContext& FContext;
};

}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory)
{
    // Registering a class name again replaces its factory.
    Registry()[className] = std::move(factory);
}

void LoadLayout(TComponent& root, const std::string& text, LayoutContext& context)
{
    Parser(text, root, context).Run();
}

std::string ReadLayoutResource(const std::string& resourcePath)
{
    // The path is handed to QFile as is, so a Qt resource path works; failing to open it throws.
    QFile file(QString::fromStdString(resourcePath));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Layout " + resourcePath + " is not in the program");
    return file.readAll().toStdString();
}
