#pragma once
// Reading the values of one fiscal document out of an XML file by element
// path. Invoice files come from many city systems that each put their own
// namespace (or prefix, or none) on the same layout, so elements are matched by
// their local names only; but always along the whole path from the document's
// top element, never "the first element with that name": a service invoice has
// a Numero for the invoice, one for the issuer's street and one for its RPS.
//
// The reader is a plain QXmlStreamReader: it never reads a DTD, an external
// entity or anything over the network. A file that declares a DOCTYPE is
// refused outright, and so is a file over kMaxXmlFileSize.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zub::invoice_xml {

// The largest invoice file the import reads: real ones are a few kilobytes.
inline constexpr qint64 kMaxXmlFileSize = 10 * 1024 * 1024;

// The bytes of a file, or the message that says why they were not read (a
// missing or unreadable file, one over kMaxXmlFileSize). The file is read
// through a bound of kMaxXmlFileSize + 1 bytes, so a file that grows while it
// is read is refused too.
struct FileBytes {
    QByteArray data;
    QString error;
};
FileBytes readXmlFile(const QString &path);

// Where a document's values lie. The anchor is the local name of the element
// that holds one document (CompNfse, NFe); the first such element anywhere in
// the file is the document, so list elements around it do not matter. Each
// path names a value below the anchor by local names joined with '/'
// ("Nfse/InfNfse/Numero"); a path ending in "@Name" names an attribute of the
// element before it ("infNFe@Id"). A path also tells whether its element is
// there at all, so a path may name a group ("infNFe/det").
class DocumentPaths {
public:
    DocumentPaths(const QString &anchor, const QStringList &paths);

    const QString &anchor() const { return m_anchor; }
    int count() const { return m_count; }
    // The index of a path given to the constructor, -1 for any other.
    int indexOf(const QString &path) const { return m_index.value(path, -1); }

    struct Node {
        QHash<QString, int> children;              // local name → node
        QList<QPair<QString, int>> attributes;     // local name → value index
        int value = -1;                            // value index of this element
    };
    const QList<Node> &nodes() const { return m_nodes; }

private:
    int childOf(int node, const QString &name);

    QString m_anchor;
    QList<Node> m_nodes; // m_nodes[0] is the anchor
    QHash<QString, int> m_index;
    int m_count = 0;
};

// The values read from one document: for each path its text as written (the
// text of every piece of character data directly inside the element, with
// blanks and line breaks around it removed) and whether the element was there.
// Only the first element on each path counts; a later one on the same path is
// another item (a second product line) and is left alone.
class DocumentValues {
public:
    explicit DocumentValues(const DocumentPaths *paths = nullptr);

    // Whether the file held the anchor element at all.
    bool found() const { return m_found; }
    // The text at a path; empty when the element is missing or empty.
    QString text(const QString &path) const;
    // Whether an element (or attribute) was found at a path.
    bool has(const QString &path) const;

private:
    friend DocumentValues readDocument(const DocumentPaths &, const QByteArray &, QString *);
    const DocumentPaths *m_paths;
    bool m_found = false;
    QList<QString> m_texts;
    QList<bool> m_present;
};

// Reads a whole file. Values are returned only when the file is well-formed
// XML from its first byte to its last and has no DOCTYPE; otherwise *error
// says why, in Portuguese, and nothing was found. Whether the file holds the
// expected document at all is the caller's to check (found(), has()).
DocumentValues readDocument(const DocumentPaths &paths, const QByteArray &xml, QString *error);

// The number of characters of a text as the database counts them (code
// points: a character outside the basic plane is one, not two).
int characterCount(const QString &text);
// The first `count` characters of a text, never splitting a character.
QString leftCharacters(const QString &text, int count);

} // namespace zub::invoice_xml
