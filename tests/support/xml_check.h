#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

// A strict XML parser over exported files: well-formedness, characters XML allows,
// references, the declared encoding. Tests also read back what the parser found.
namespace test_support {

struct XmlElement
{
    std::string name;
    std::map<std::string, std::string> attributes; // values in UTF-8
    std::string text;                              // the element's own text, in UTF-8
};

struct XmlReading
{
    bool ok = false;
    std::string error; // the parser's message with its line and column
    std::string encoding;
    std::vector<XmlElement> elements; // in document order
};

inline XmlReading ParseXml(const std::string& bytes)
{
    XmlReading reading;
    QXmlStreamReader reader(QByteArray(bytes.data(), qsizetype(bytes.size())));
    std::vector<size_t> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            reading.encoding = reader.documentEncoding().toString().toStdString();
            break;
        case QXmlStreamReader::StartElement: {
            XmlElement element;
            element.name = reader.name().toString().toStdString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes[attribute.name().toString().toStdString()] =
                    attribute.value().toString().toStdString();
            open.push_back(reading.elements.size());
            reading.elements.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                reading.elements[open.back()].text += reader.text().toString().toStdString();
            break;
        default:
            break;
        }
    }
    reading.ok = !reader.hasError();
    if (reader.hasError())
        reading.error = reader.errorString().toStdString() + " at line " +
                        std::to_string(reader.lineNumber()) + ", column " +
                        std::to_string(reader.columnNumber());
    return reading;
}

} // namespace test_support
