#pragma once
// A JSON document node as the online clients read answers: members keep the document's order,
// values are taken as the reader asks for them. Over nlohmann-json (the program's one JSON
// library), which stays out of this header.

#include <QString>
#include <memory>

namespace Servis {
class jsonBagData;
}

class jsonBag {
public:
    jsonBag();
    ~jsonBag();
    jsonBag(const jsonBag&);
    jsonBag& operator=(const jsonBag&);

    // Clears the node and parses the text (UTF-8 or any text given). An empty text leaves an
    // empty node. A text that begins with neither "{" nor "[" (after blanks) or breaks the grammar
    // raises AppError whose description names the character position.
    void JSON(const QString& text);

    // By key in an object: the member; an absent key gives a null node. By 1-based index in an
    // array: the element; out of range gives a null node.
    jsonBag Item(const QString& key) const;
    jsonBag Item(int index) const;
    // Members of an object, elements of an array, else 0.
    int Count() const;

    bool IsObject() const;
    bool IsArray() const;
    bool IsNull() const;  // JSON null, an absent member, an empty node
    // A string as it stands, a number in its shortest form, true/false as "True"/"False", null
    // and containers as the empty text.
    QString Text() const;

    // Building an object: a member appended (or replaced in place) on an object node; an empty
    // node becomes an object first. Numbers keep every digit of the double (they read back as the
    // same double); a non-finite number raises AppError 6. On a node of any other kind: 13.
    void Add(const QString& key, double value);
    void Add(const QString& key, qint64 value);
    void Add(const QString& key, bool value);
    void Add(const QString& key, const QString& value);
    // The node's compact serialisation: no whitespace, numbers in the invariant form (a point,
    // a lower-case exponent), strings escaped as JSON requires. An empty node gives "".
    QString JSON() const;
    // A text written as a JSON string, quotes included, escaped as JSON requires.
    static QString Quote(const QString& text);

private:
    std::shared_ptr<Servis::jsonBagData> d_;
};
