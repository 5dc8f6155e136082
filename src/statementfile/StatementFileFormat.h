#pragma once

#include <QList>
#include <QString>

// The statement file: one statement with its entity and everything typed or picked in its fee
// windows, as UTF-8 JSON. This is its one description, read by the writer, the reader's checks and
// the importer alike: which members an object has, of what kind, where each value lives in the
// statement module's lists, which values are computed and which name another row by a natural key.
namespace StatementFile {

inline constexpr char kFormatName[] = "ostoja-statement";
inline constexpr int kVersion = 1;

// What a natural key is unique within.
enum class Scope {
    None,
    RateYear, // the rate year of the statement (`scopeColumn` holds the year's key)
    Entity,   // the statement's entity (`scopeColumn` holds the entity's key)
};

// A row of another table, named in the file by a key that holds across databases.
struct Reference {
    const char* table;
    const char* idColumn;
    const char* keyColumn;
    bool numeric;     // the key is a JSON integer; otherwise a text (compared without outer blanks)
    const char* what; // in messages: "brak <what> <key>"
    Scope scope = Scope::None;
    const char* scopeColumn = nullptr;
    const char* condition = nullptr; // a fixed further condition
};

enum class Kind { Text, Integer, Decimal, Date, Reference };

// One member of an object holding a value.
struct Column {
    QString key;   // the member's name
    QString field; // the field of the module's list that holds the value
    Kind kind;
    int size = 0;          // Text: most characters (0: no limit); Decimal: digits in all
    int scale = 0;         // Decimal: decimals
    bool computed = false; // written by export, ignored by import, compared by `--check`
    bool required = false;
    const Reference* ref = nullptr;
    // Entered through a command of the module (picking a permit, adding a substance, finding a
    // generated fee row), not by setting the field.
    bool byHand = false;
};

struct Node;

// A member holding an object, or an array of objects.
struct Child {
    QString key;
    const Node* node;
    bool array;
    bool required = false;
};

// A kind of object of the file.
struct Node {
    QList<Column> columns;
    QList<Child> children;

    const Column& column(const QString& key) const;
};

// Every kind of object of the file.
struct Format {
    Node root;
    Node header, entity;
    Node permitGp, permitWp, approval, wastePermit;
    Node air, installation, fuel, source, substance;
    Node placeB, feeB, placeC, feeC, feeD;
    Node intake, quality, substanceQuantity, intakeFee;
    Node receiver, cooling, saline, code, indicator, rain;
    Node site, storedWaste, mixedWaste, component, removedWaste;
    Node summary, item;
};

const Format& TheFormat();

// The commune of a place, by its TERYT identifier.
const Reference& CommuneRef();

} // namespace StatementFile
