/*
 * Reads an invoice file within a size bound and takes the values of one document out of its XML by
 * local-name paths. DocumentPaths turns the list of paths into a tree of nodes rooted at the
 * anchor: each node maps child local names to nodes and holds the value indices of its own text
 * and attributes. readDocument walks the XML stream once, keeping a stack of frames that follow
 * that tree, and fills a DocumentValues sized to the number of paths. The values keep a pointer to
 * their DocumentPaths, so the paths must outlive them. characterCount and leftCharacters count and
 * cut text by code point, not by UTF-16 unit.
 */
#include "invoices/xml_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <vector>

namespace zub::invoice_xml {

FileBytes readXmlFile(const QString &path)
{
    FileBytes out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("Não foi possível abrir o arquivo %1.").arg(name);
        return out;
    }
    const QString tooBig = QStringLiteral("O arquivo %1 tem mais de 10 MB e não foi lido: "
                                          "uma nota fiscal eletrônica tem poucos kB.")
                               .arg(name);
    // A file whose reported size is over the bound is refused before any byte is read.
    if (file.size() > kMaxXmlFileSize) {
        out.error = tooBig;
        return out;
    }
    // Read through the bound, not by the size asked a moment ago: the file may
    // have grown since, or be a device that reports no size.
    out.data = file.read(kMaxXmlFileSize + 1);
    // At most kMaxXmlFileSize + 1 bytes were read, so a size past the bound can only mean the file
    // is too big: a file of exactly 10485760 bytes passes, and one byte more is refused.
    if (out.data.size() > kMaxXmlFileSize) {
        out.data.clear();
        out.error = tooBig;
    } else if (file.error() != QFileDevice::NoError) {
        out.data.clear();
        out.error = QStringLiteral("Não foi possível ler o arquivo %1.").arg(name);
    }
    return out;
}

// Each distinct path gets one value index, in order of first appearance. For example {"a/b",
// "a/b@Id", "a/b"} gives a/b → 0 and a/b@Id → 1, with a count of 2; the node of a/b holds value 0
// and the attribute ("Id", 1). Node 0 is the anchor itself.
DocumentPaths::DocumentPaths(const QString &anchor, const QStringList &paths)
    : m_anchor(anchor)
{
    m_nodes.append(Node());
    for (const QString &path : paths) {
        if (m_index.contains(path))
            continue;
        // Only the first '@' splits the element part from the attribute name; "@Id" alone names an
        // attribute of the anchor. Empty pieces between slashes are skipped.
        const int at = path.indexOf(QLatin1Char('@'));
        const QString elements = at < 0 ? path : path.left(at);
        int node = 0;
        for (const QString &name : elements.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            node = childOf(node, name);
        const int value = m_count++;
        m_index.insert(path, value);
        if (at < 0)
            m_nodes[node].value = value;
        else
            m_nodes[node].attributes.append({path.mid(at + 1), value});
    }
}

// The new node is found again by its index after append() rather than through a reference held
// across it, because the append may move every node.
int DocumentPaths::childOf(int node, const QString &name)
{
    const int found = m_nodes[node].children.value(name, -1);
    if (found >= 0)
        return found;
    m_nodes.append(Node());
    const int added = int(m_nodes.size()) - 1;
    m_nodes[node].children.insert(name, added);
    return added;
}

// Without paths the values stay empty, and text() and has() answer an empty string and false.
DocumentValues::DocumentValues(const DocumentPaths *paths)
    : m_paths(paths)
{
    if (paths) {
        m_texts.resize(paths->count());
        m_present.resize(paths->count());
    }
}

QString DocumentValues::text(const QString &path) const
{
    // Asking for a path the DocumentPaths was not built with stops a debug build; a release build
    // answers as if the element were missing.
    const int i = m_paths ? m_paths->indexOf(path) : -1;
    Q_ASSERT_X(!m_paths || i >= 0, "DocumentValues::text", qPrintable(path));
    return i >= 0 ? m_texts.at(i) : QString();
}

bool DocumentValues::has(const QString &path) const
{
    const int i = m_paths ? m_paths->indexOf(path) : -1;
    Q_ASSERT_X(!m_paths || i >= 0, "DocumentValues::has", qPrintable(path));
    return i >= 0 && m_present.at(i);
}

namespace {

QString parseErrorMessage(const QXmlStreamReader &r)
{
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("O arquivo está incompleto: o XML termina na linha %1 "
                              "antes de fechar os seus elementos.")
            .arg(r.lineNumber());
    return QStringLiteral("O arquivo não é um XML válido (erro na linha %1, coluna %2).")
        .arg(r.lineNumber())
        .arg(r.columnNumber());
}

} // namespace

DocumentValues readDocument(const DocumentPaths &paths, const QByteArray &xml, QString *error)
{
    // error must point to a string: it is cleared first, so an empty message after the call means
    // the read succeeded.
    error->clear();
    // A file of only blanks is refused with its own message, and found() stays false.
    if (xml.trimmed().isEmpty()) {
        *error = QStringLiteral("O arquivo está vazio.");
        return DocumentValues(&paths);
    }
    DocumentValues v(&paths);
    const QList<DocumentPaths::Node> &nodes = paths.nodes();

    // One frame per open element: the node of the path it stands on (-1 off
    // every path) and whether its text is the value being read.
    struct Frame {
        int node;
        int capture;
    };
    std::vector<Frame> open;

    // No entity resolver is set: an entity that the file does not define is
    // an error, and nothing outside the file is ever fetched.
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            *error = QStringLiteral("O arquivo traz uma declaração DOCTYPE e não foi lido: "
                                    "notas fiscais eletrônicas não usam DOCTYPE.");
            return DocumentValues(&paths);
        // An entity reference that reaches the loop as a token ends the read with the parse
        // message, so no value is stored with text missing from it.
        case QXmlStreamReader::EntityReference:
            *error = parseErrorMessage(r);
            return DocumentValues(&paths);
        case QXmlStreamReader::StartElement: {
            Frame f{-1, -1};
            // The first element anywhere with the anchor's local name becomes node 0, however deep
            // it lies. Elements outside the anchor, and every element below one that is off the
            // paths, keep node -1, because a child of -1 is never looked up.
            if (!v.m_found && r.name() == paths.anchor()) {
                v.m_found = true;
                f.node = 0;
            } else if (!open.empty() && open.back().node >= 0) {
                // r.name() is the local name, so a prefix or namespace on the element does not
                // change which node it reaches.
                f.node = nodes.at(open.back().node).children.value(r.name().toString(), -1);
            }
            if (f.node >= 0) {
                const DocumentPaths::Node &n = nodes.at(f.node);
                // The text is captured only the first time this path's element appears; a second
                // det line still walks the tree but does not overwrite the first.
                if (n.value >= 0 && !v.m_present.at(n.value)) {
                    v.m_present[n.value] = true;
                    f.capture = n.value;
                }
                // Each attribute is matched by local name on the first element that carries it,
                // and its value is trimmed.
                for (const auto &[name, value] : n.attributes) {
                    if (v.m_present.at(value))
                        continue;
                    for (const QXmlStreamAttribute &a : r.attributes()) {
                        if (a.name() == name) {
                            v.m_texts[value] = a.value().toString().trimmed();
                            v.m_present[value] = true;
                            break;
                        }
                    }
                }
            }
            open.push_back(f);
            break;
        }
        // Text goes only to the innermost open element, so a capturing element keeps its own
        // direct text and not the text of its children.
        case QXmlStreamReader::Characters:
            if (!open.empty() && open.back().capture >= 0)
                v.m_texts[open.back().capture] += r.text();
            break;
        // Trimming waits for the end tag, so text split into several pieces (for example around a
        // comment) is joined first: " 12 " becomes "12".
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                if (open.back().capture >= 0) {
                    QString &t = v.m_texts[open.back().capture];
                    t = t.trimmed();
                }
                open.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // A malformed or truncated file discards everything gathered so far and returns fresh, empty
    // values.
    if (r.hasError()) {
        *error = parseErrorMessage(r);
        return DocumentValues(&paths);
    }
    return v;
}

// Each UTF-16 unit counts except low surrogates, so a surrogate pair counts once: "a" followed by
// an emoji is 3 units and 2 characters.
int characterCount(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// The cut falls at the start of character count + 1, skipping low surrogates, so a pair is never
// split. For an emoji followed by "b" and count 1, index 2 is reached with seen == 1, giving
// left(2), the whole emoji. A count of 0 gives an empty text; a count at or past the length gives
// the whole text.
QString leftCharacters(const QString &text, int count)
{
    int seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate())
            continue;
        if (seen == count)
            return text.left(i);
        ++seen;
    }
    return text;
}

} // namespace zub::invoice_xml
