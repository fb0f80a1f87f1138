// SPDX-License-Identifier: MIT
#include "ContentDetector.h"
#include "ContentDetector_p.h"
#include "JsonReader.h"
#include "TextUtils.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Vexilo;
using namespace Vexilo::ContentDetector;

namespace {

QString repeated(QStringView piece, qsizetype totalSize)
{
    QString text;
    text.reserve(totalSize + piece.size());
    while (text.size() < totalSize)
        text += piece;
    return text;
}

// Random text over a small alphabet of pieces, so that the interesting characters are frequent.
class Generator
{
public:
    explicit Generator(quint32 seed)
        : m_random(seed)
    { }

    int bounded(int limit) { return int(m_random.bounded(limit)); }
    bool chance(int percent) { return bounded(100) < percent; }

    // The parts of a well-formed text, each replaced now and then by a random piece, left out or
    // doubled, so that near misses are as common as matches.
    QString shaped(const QList<QStringList> &parts, const QStringList &pieces, int mutationPercent)
    {
        QString result;
        for (const QStringList &choices : parts) {
            const int roll = bounded(100);
            if (roll < mutationPercent / 3)
                continue;
            if (roll < mutationPercent * 2 / 3)
                result += pieces[bounded(int(pieces.size()))];
            else
                result += choices[bounded(int(choices.size()))];
            if (roll >= 100 - mutationPercent / 3)
                result += choices[bounded(int(choices.size()))];
        }
        return result;
    }

    QString text(const QStringList &pieces, int maxPieces)
    {
        QString result;
        const int count = bounded(maxPieces + 1);
        for (int i = 0; i < count; ++i)
            result += pieces[bounded(int(pieces.size()))];
        return result;
    }

private:
    QRandomGenerator m_random;
};

// QString::fromUcs4 would drop a byte order mark.
void appendCodePoint(QString &text, char32_t c)
{
    if (c < 0x10000) {
        text.append(QChar(char16_t(c)));
    } else {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    }
}

QString fromCodePoint(char32_t c)
{
    QString text;
    appendCodePoint(text, c);
    return text;
}

const QString loneHigh = QString(QChar(0xD800));
const QString loneLow = QString(QChar(0xDC00));
const QString astralDigit = fromCodePoint(0x1D7CE); // MATHEMATICAL BOLD DIGIT ZERO, \p{Nd}
const QString astralLetter = fromCodePoint(0x1F600);

QString languageOf(const QString &text)
{
    return detectCode(text).language.value_or(QString());
}

// The text of a failing case, with everything outside printable ASCII escaped.
QString describe(QStringView text)
{
    QString result;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            result += c;
        else
            result += u"\\u%1"_s.arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

void compareColor(const ColorValue &actual, const ColorValue &expected)
{
    QCOMPARE(actual.red, expected.red);
    QCOMPARE(actual.green, expected.green);
    QCOMPARE(actual.blue, expected.blue);
    QCOMPARE(actual.alpha, expected.alpha);
}

QString describe(char32_t codePoint)
{
    return u"U+%1"_s.arg(quint32(codePoint), 4, 16, QLatin1Char('0'));
}

} // namespace

// QVERIFY2 builds its message even when the check passes, which is slow in loops over thousands
// of generated cases.
#define VERIFY_CASE(condition, subject)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QFAIL(qPrintable(QStringLiteral(#condition " fails for ") + describe(subject)));                           \
    } while (false)

class TestContentDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex"); // empty: not a colour
        QTest::addColumn<ColorValue>("color");
        const auto yes = [](const char *name, const QString &text, const QString &hex, ColorValue color) {
            QTest::newRow(name) << text << hex << color;
        };
        const auto no = [](const char *name, const QString &text) {
            QTest::newRow(name) << text << QString() << ColorValue{};
        };

        // Hex: trimmed, "#" optional, upper-cased as written, never expanded or shortened.
        yes("blanks and line break around", u"  #ff5733 \n"_s, u"#FF5733"_s,
            {0xFF / 255.0, 0x57 / 255.0, 0x33 / 255.0, 1});
        yes("no hash", u"ff5733"_s, u"#FF5733"_s, {0xFF / 255.0, 0x57 / 255.0, 0x33 / 255.0, 1});
        yes("three digits", u"#abc"_s, u"#ABC"_s, {0xAA / 255.0, 0xBB / 255.0, 0xCC / 255.0, 1});
        yes("eight digits, alpha last", u"#11223380"_s, u"#11223380"_s,
            {0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0x80 / 255.0});
        yes("word made of hex digits", u"bad"_s, u"#BAD"_s, {0xBB / 255.0, 0xAA / 255.0, 0xDD / 255.0, 1});
        // Four digits pass the pattern but not the conversion; other lengths fail the pattern.
        no("four digits", u"#FFFF"_s);
        no("five digits", u"#12345"_s);
        no("nine digits", u"#123456789"_s);
        no("not hex", u"#ggg"_s);
        no("two hashes", u"##abc"_s);
        no("inner blank", u"#ab c"_s);
        // rgb()/rgba(): components up to 255, alpha from the fourth group when it parses.
        yes("rgb", u"rgb(255, 0, 10)"_s, u"#FF000A"_s, {1, 0, 10 / 255.0, 1});
        yes("rgba, alpha not in hex", u"rgba(10,20,30,0.5)"_s, u"#0A141E"_s, {10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5});
        yes("empty alpha", u"rgba(1,2,3,)"_s, u"#010203"_s, {1 / 255.0, 2 / 255.0, 3 / 255.0, 1});
        yes("alpha without leading digit", u"rgba( 1 , 2 , 3 , .25 )"_s, u"#010203"_s,
            {1 / 255.0, 2 / 255.0, 3 / 255.0, 0.25});
        yes("alpha above one is kept", u"rgba(1,2,3,1.5)"_s, u"#010203"_s, {1 / 255.0, 2 / 255.0, 3 / 255.0, 1.5});
        yes("rgb with alpha", u"rgb(1,2,3,0)"_s, u"#010203"_s, {1 / 255.0, 2 / 255.0, 3 / 255.0, 0});
        yes("leading zeros", u"rgb(007,0,0)"_s, u"#070000"_s, {7 / 255.0, 0, 0, 1});
        yes("Unicode blank inside", u"rgb(\u00A01,2,3\u2003)"_s, u"#010203"_s, {1 / 255.0, 2 / 255.0, 3 / 255.0, 1});
        no("component 256", u"rgb(256,0,0)"_s);
        no("four-digit component", u"rgb(1000,0,0)"_s);
        no("upper-case function", u"RGB(1,2,3)"_s);
        no("two components", u"rgb(1,2)"_s);
        no("text after", u"rgb(1,2,3) x"_s);
        no("alpha of a dot", u"rgba(1,2,3,.)"_s);
        // Other decimal digits match \d but do not parse as numbers.
        no("Arabic-Indic component", u"rgb(\u0661,2,3)"_s);
        yes("Arabic-Indic alpha", u"rgba(1,2,3,.\u0665)"_s, u"#010203"_s, {1 / 255.0, 2 / 255.0, 3 / 255.0, 1});
        no("empty", QString());
        no("white space only", u" \t\n "_s);
    }

    void colour()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        const ColorDetection result = detectColor(text);
        QCOMPARE(result.isColor, !hex.isEmpty());
        QCOMPARE(result.hex.value_or(QString()), hex);
        QCOMPARE(result.color.has_value(), !hex.isEmpty());
        QFETCH(ColorValue, color);
        if (result.color)
            compareColor(*result.color, color);
    }

    void link_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // empty: not a link

        // Web URLs with a host, whatever the case of the scheme.
        QTest::newRow("http") << u"http://example.com"_s << u"http://example.com"_s;
        QTest::newRow("https with everything")
            << u"https://user@example.com:8443/a/b?x=1&y#top"_s << u"https://user@example.com:8443/a/b?x=1&y#top"_s;
        QTest::newRow("ftp") << u"ftp://files.example.org/pub/"_s << u"ftp://files.example.org/pub/"_s;
        QTest::newRow("upper-case scheme") << u"HTTPS://Example.com/Docs"_s << u"https://example.com/Docs"_s;
        QTest::newRow("blanks around") << u" \thttps://example.com/\n"_s << u"https://example.com/"_s;
        QTest::newRow("international host") << u"https://b\u00FCcher.de/"_s << u"https://b\u00FCcher.de/"_s;
        QTest::newRow("empty query and fragment") << u"https://example.com/?#"_s << u"https://example.com/?#"_s;
        // Invalid or hostless web URLs fail both steps.
        QTest::newRow("bad escape") << u"https://example.com/a%zz"_s << QString();
        QTest::newRow("bad escape, upper-case scheme") << u"HTTP://example.com/%zz"_s << QString();
        QTest::newRow("no host") << u"http:///path"_s << QString();
        QTest::newRow("blank in path") << u"https://example.com/a b"_s << QString();
        QTest::newRow("port too large") << u"http://example.com:99999/"_s << QString();
        QTest::newRow("other scheme with host") << u"sftp://example.com"_s << QString();
        QTest::newRow("file URL") << u"file:///etc/hosts"_s << QString();
        QTest::newRow("long s in the scheme") << u"http\u017F://example.com"_s << QString();
        // Bare domains: name, dot, 2-6 letters or digits, then URL characters only; "https://" in front.
        QTest::newRow("bare domain") << u"example.com/docs?q=1"_s << u"https://example.com/docs?q=1"_s;
        QTest::newRow("number") << u"3.14"_s << u"https://3.14"_s;
        QTest::newRow("port") << u"example.com:8080/x"_s << u"https://example.com:8080/x"_s;
        QTest::newRow("mailto with a dotted domain")
            << u"mailto:someone@example.com"_s << u"https://mailto:someone@example.com"_s;
        QTest::newRow("mailto without a dot") << u"mailto:someone@localhost"_s << QString();
        QTest::newRow("inner blank") << u"example .com"_s << QString();
        QTest::newRow("one-letter suffix") << u"a.b"_s << QString();
        QTest::newRow("suffix runs on") << u"example.abcdefg"_s << QString();
        QTest::newRow("character outside the class") << u"example.com/a<b"_s << QString();
        QTest::newRow("invalid port after domain step") << u"example.com:99999"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void link()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const UrlDetection result = detectURL(text);
        QCOMPARE(result.isUrl, !url.isEmpty());
        QCOMPARE(isURL(text), result.isUrl);
        if (result.isUrl)
            QCOMPARE(result.url, QUrl(url, QUrl::StrictMode));
    }

    void code_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language"); // empty: not code

        // JSON: an object or array in braces that parses; anything else falls through.
        QTest::newRow("json object") << u" {\"a\": [1, -2.5e3, true, null, \"\\u00e9\"]}\n"_s << u"json"_s;
        QTest::newRow("json, invalid") << u"{a: 1}"_s << QString();
        QTest::newRow("braces around css") << u"{} .a { color: red; }"_s << u"css"_s;
        QTest::newRow("json scalar") << u"\"text\""_s << QString();
        // HTML: a known tag name at the very start, in any case; the names are prefixes.
        QTest::newRow("div") << u"<div class=\"x\">hi</div>"_s << u"html"_s;
        QTest::newRow("doctype, lower case") << u"<!doctype html>\n<html></html>"_s << u"html"_s;
        QTest::newRow("upper-case tag") << u"<SPAN>"_s << u"html"_s;
        QTest::newRow("pre matches p") << u"<pre>let x = 1</pre>"_s << u"html"_s;
        QTest::newRow("h7 is no tag") << u"<h7>x"_s << QString();
        QTest::newRow("unknown tag") << u"<custom>x</custom>"_s << QString();
        QTest::newRow("tag never closed") << u"<div class=\"x\""_s << QString();
        // Marker lists, tried in order: Swift, Python (needs ":"), JavaScript, SQL (any case).
        QTest::newRow("swift") << u"import SwiftUI\nstruct ContentView: View {}"_s << u"swift"_s;
        QTest::newRow("javascript with let and var is swift") << u"let a = 1\nvar b = 2"_s << u"swift"_s;
        QTest::newRow("a marker counts once") << u"let a\nlet b\nlet c"_s << QString();
        QTest::newRow("python") << u"def greet(name):\n    return name"_s << u"python"_s;
        QTest::newRow("python markers without colon") << u"import os\nfrom sys import argv"_s << QString();
        QTest::newRow("javascript") << u"const add = (a, b) => a + b"_s << u"javascript"_s;
        QTest::newRow("sql, lower case") << u"select name from users where id = 1"_s << u"sql"_s;
        QTest::newRow("sql, keyword inside keyword") << u"DELETE FROM t"_s << u"sql"_s;
        QTest::newRow("sql, long s upper-cases to S") << u"\u017Felect a from b"_s << u"sql"_s;
        QTest::newRow("sql, one keyword") << u"SELECT 1"_s << QString();
        // Shell: three shebangs.
        QTest::newRow("bash") << u"#!/bin/bash\necho hi"_s << u"bash"_s;
        QTest::newRow("env") << u"#!/usr/bin/env python3\nprint('x')"_s << u"bash"_s;
        QTest::newRow("sh") << u"#!/bin/sh"_s << QString();
        // CSS: a block whose one declaration ends in ";" right before "}".
        QTest::newRow("css") << u".btn { color: red; }"_s << u"css"_s;
        QTest::newRow("css, two declarations") << u".a { color: red; margin: 0; }"_s << QString();
        QTest::newRow("css, nothing before the brace") << u"{ color: red; }"_s << QString();
        QTest::newRow("css, empty value") << u"a { color:; }"_s << QString();
        // Generic: four lines or more, at least 40 % ending in ; { } or starting with // or /*.
        QTest::newRow("two of four lines") << u"a;\nb;\nc\nd"_s << u"code"_s;
        QTest::newRow("three lines, all code") << u"a;\nb;\nc;"_s << QString();
        QTest::newRow("exactly 40 %") << u"// one\n/* two\nx\ny\nz"_s << u"code"_s;
        QTest::newRow("just under 40 %") << u"a {\n}\nx\ny\nz\nw"_s << QString();
        QTest::newRow("CR LF adds empty lines") << u"a;\r\nb;\r\nc"_s << u"code"_s;
        QTest::newRow("blanks and tabs trimmed") << u"\tx;\u00A0\n  y; \nz\nw"_s << u"code"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void code()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        const CodeDetection result = detectCode(text);
        QCOMPARE(result.isCode, !language.isEmpty());
        QCOMPARE(result.language.value_or(QString()), language);
    }

    // The hand-written matchers stand for the patterns, so they are compared with them on random
    // texts rich in the characters each pattern cares about.
    void rgbMatchesPattern()
    {
        const QStringList pieces{u"rgb("_s,   u"rgba("_s,  u"("_s,      u")"_s,   u","_s, u"0"_s,  u"255"_s,
                                 u"256"_s,    u"1000"_s,   u"."_s,      u".5"_s,  u" "_s, u"\t"_s, u"\u00A0"_s,
                                 u"\u180E"_s, u"\u0661"_s, astralDigit, loneHigh, u"x"_s, u"\n"_s};
        const QStringList blank{QString(), u" "_s, u"\t"_s, u"\u2003"_s, u"\u180E"_s, u"  "_s};
        const QStringList number{u"0"_s,   u"7"_s,    u"42"_s,     u"255"_s,   u"256"_s,
                                 u"007"_s, u"1000"_s, u"\u0661"_s, astralDigit};
        const QStringList alpha{QString(), u"0"_s, u"1"_s, u".5"_s, u"0.25"_s, u"1.5"_s, u"."_s, u"2"_s, u".\u0665"_s};
        // "rgb", "a" or not, "(", three numbers and an optional alpha, ")".
        QList<QStringList> parts{{u"rgb"_s}, {QString(), u"a"_s}, {u"("_s}};
        for (const QStringList &separator : {QStringList{u","_s}, QStringList{u","_s}, QStringList{QString(), u","_s}})
            parts << blank << number << blank << separator;
        parts << blank << alpha << blank << QStringList{u")"_s};
        const QRegularExpression &regex = *Detail::rgbRegex();
        Generator random(1);
        int matches = 0;
        for (int i = 0; i < 20000; ++i) {
            const QString text = TextUtils::trimmed(random.shaped(parts, pieces, 12)).toString();
            const QRegularExpressionMatch expected = regex.match(text);
            const std::optional<Detail::RgbMatch> actual = Detail::matchRgb(text);
            VERIFY_CASE(actual.has_value() == expected.hasMatch(), text);
            if (!actual)
                continue;
            ++matches;
            QCOMPARE(actual->red, expected.capturedView(1));
            QCOMPARE(actual->green, expected.capturedView(2));
            QCOMPARE(actual->blue, expected.capturedView(3));
            QCOMPARE(actual->alpha.has_value(), expected.capturedStart(4) >= 0);
            if (actual->alpha)
                QCOMPARE(*actual->alpha, expected.capturedView(4));
        }
        QVERIFY2(matches > 1000, qPrintable(QString::number(matches)));
    }

    void domainMatchesPattern()
    {
        const QStringList pieces{u"a"_s,       u"Z"_s,        u"9"_s, u"."_s,      u".com"_s, u"-"_s,  u"@"_s,
                                 u":"_s,       u"%"_s,        u"_"_s, u"+"_s,      u"~"_s,    u"#"_s,  u"="_s,
                                 u"("_s,       u")"_s,        u"?"_s, u"&"_s,      u"/"_s,    u"//"_s, u"www."_s,
                                 u"http://"_s, u"https://"_s, u" "_s, u"\u00E9"_s, u"\n"_s};
        const QRegularExpression &regex = *Detail::domainRegex();
        Generator random(2);
        int matches = 0;
        for (int i = 0; i < 12000; ++i) {
            QString text = random.text(pieces, 14);
            if (i % 10 == 0) {
                // Long texts, where only a bounded prefix is searched with the pattern: a name close
                // to its 256-character limit, a suffix of about 2 to 6, then a long tail.
                text = random.text({QString(), u"https://"_s, u"http://"_s, u"www."_s}, 2);
                for (int k = 230 + random.bounded(50); k > 0; --k)
                    text += random.text({u"a"_s, u"9"_s, u"-"_s, u"@"_s, u":"_s, u"%"_s, u"."_s}, 1);
                text += u'.' + random.text({u"c"_s, u"9"_s, u"("_s, u")"_s}, 8);
                text += random.text({u"a"_s, u"b."_s, u"/"_s, u"("_s, u"-"_s, u"?"_s, u"#"_s}, 400);
                if (random.chance(30))
                    text.insert(random.bounded(int(text.size())), random.text({u" "_s, u"\u00E9"_s, u"<"_s}, 2));
            }
            text = TextUtils::trimmed(text).toString();
            const bool expected = regex.match(text).hasMatch();
            VERIFY_CASE(Detail::matchesDomain(text) == expected, text);
            matches += expected;
        }
        QVERIFY2(matches > 300, qPrintable(QString::number(matches)));
    }

    void domainLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");

        // The name takes at most 256 characters; with scheme, "www." and a six-character suffix
        // the tail starts 275 characters in.
        const QString name(256, u'a');
        const QString tail = u'/' + QString(400, u'x');
        QTest::newRow("longest name and suffix") << u"https://www."_s + name + u".abcdef"_s + tail << true;
        QTest::newRow("name one too long") << u"https://www.a"_s + name + u".abcdef"_s + tail << false;
        QTest::newRow("suffix one too long") << u"https://www."_s + name + u".abcdefg"_s + tail << false;
        QTest::newRow("suffix ends in a parenthesis")
            << u"https://www."_s + name + u".abcde("_s + QString(400, u'(') << true;
        QTest::newRow("bad character far away")
            << u"https://www."_s + name + u".abcdef"_s + tail + u' ' + tail << false;
    }

    void domainLimits()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(Detail::domainRegex()->match(text).hasMatch(), matches);
        QCOMPARE(Detail::matchesDomain(text), matches);
    }

    void cssMatchesPattern()
    {
        const QStringList pieces{u"a"_s,      u"0"_s,      u"_"_s,   u"-"_s,  u"."_s,       u"{"_s,
                                 u"}"_s,      u":"_s,      u";"_s,   u" "_s,  u"\n"_s,      u"\u00A0"_s,
                                 u"\u180E"_s, u"\u00E9"_s, loneHigh, loneLow, astralLetter, u"a{b:c;}"_s};
        const QStringList blank{QString(), u" "_s, u"\n"_s, u"\u2003"_s, u"\u180E"_s};
        // Something before, a selector, "{", one declaration ending in ";", "}", something after.
        QList<QStringList> parts{{QString(), u"x"_s, u"}"_s},
                                 {u".btn"_s, u"a"_s, u"h1"_s, u"x_y"_s, QString(), u":"_s}};
        parts << blank << QStringList{u"{"_s} << blank << QStringList{u"color"_s, u"margin-top"_s, u"-"_s, u"x1"_s};
        parts << blank << QStringList{u":"_s} << blank << QStringList{u"red"_s, u" "_s, u"a:b"_s, u"}"_s, QString()};
        parts << QStringList{u";"_s} << blank << QStringList{u"}"_s} << QStringList{QString(), u"a{b:c"_s, u";"_s};
        const QRegularExpression &regex = *Detail::cssRegex();
        Generator random(3);
        int matches = 0;
        for (int i = 0; i < 20000; ++i) {
            const QString text = random.chance(80) ? random.shaped(parts, pieces, 15) : random.text(pieces, 16);
            const bool expected = regex.match(text).hasMatch();
            VERIFY_CASE(Detail::containsCssBlock(text) == expected, text);
            matches += expected;
        }
        QVERIFY2(matches > 2000, qPrintable(QString::number(matches)));
    }

    void htmlMatchesPattern()
    {
        const QStringList tags{u"div"_s, u"DIV"_s,  u"!doctype"_s, u"p"_s, u"h1"_s,    u"h7"_s,   u"\u017Fpan"_s,
                               u"sVg"_s, u"abbr"_s, u"x"_s,        u""_s,  u"scrip"_s, u"Table"_s};
        const QStringList pieces{u"x"_s,   u" "_s,       u">"_s, u"\n"_s,       u"\u00E9"_s,
                                 loneHigh, astralLetter, u"<"_s, u"aaaaaaaa"_s, u"=\"v\""_s};
        const QRegularExpression &regex = *Detail::htmlRegex();
        Generator random(4);
        int matches = 0;
        for (int i = 0; i < 20000; ++i) {
            QString text = random.text(pieces, 8);
            if (random.chance(90))
                text.prepend(u'<' + tags[random.bounded(int(tags.size()))]);
            const bool expected = regex.match(text).hasMatch();
            VERIFY_CASE(Detail::matchesHtml(text) == expected, text);
            matches += expected;
        }
        QVERIFY2(matches > 2000, qPrintable(QString::number(matches)));
    }

    void jsonMatchesReader()
    {
        const QStringList pieces{u"{"_s,       u"}"_s,  u"["_s,       u"]"_s,      u":"_s,      u","_s,   u"\"a\""_s,
                                 u"\""_s,      u"\\"_s, u"\\u00e9"_s, u"\\u12"_s,  u"\\n"_s,    u"\\x"_s, u"1"_s,
                                 u"-0.5e+3"_s, u"01"_s, u"-"_s,       u"1."_s,     u"true"_s,   u"tru"_s, u"null"_s,
                                 u" "_s,       u"\n"_s, u"\t"_s,      u"\u00E9"_s, u"\u0001"_s, loneHigh};
        Generator random(5);
        int documents = 0;
        auto check = [&documents](const QString &text) {
            const QByteArray utf8 = text.toUtf8();
            JsonReader reader(utf8);
            const bool expected = reader.skipValue() && reader.atEnd();
            QCOMPARE(Detail::isJsonDocument(text), expected);
            documents += expected;
        };
        for (int i = 0; i < 30000; ++i) {
            QString text = random.text(pieces, 10);
            if (random.chance(50))
                text = u'[' + text + u']';
            check(text);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(documents > 1000, qPrintable(QString::number(documents)));
        // The nesting limit.
        for (int depth : {511, 512, 513, 514})
            check(QString(depth, u'[') + u"1"_s + QString(depth, u']'));
        for (int depth : {512, 513, 514})
            check(QString(depth, u'[') + QString(depth, u']'));
    }

    void urlMatchesFullParse()
    {
        // The parse that skips copying the text must agree with parsing "prefix + text" as a whole.
        const QStringList authority{u"example.com"_s, u"example.com"_s, u"a"_s,     u"."_s, u"user@"_s, u"u:p@"_s,
                                    u":80"_s,         u":x"_s,          u"[::1]"_s, u"["_s, u"%41"_s,   u"%"_s,
                                    u"b\u00FC"_s,     u"-"_s,           u"_"_s,     u" "_s};
        const QStringList tail{u"/"_s, u"?"_s, u"#"_s, u"%20"_s, u"a"_s,      u"=&"_s,
                               u"@"_s, u":"_s, u"["_s, u"//"_s,  u"\u00E9"_s, astralLetter};
        const QStringList invalid{u"%2"_s, u"%zz"_s, u"%"_s, u" "_s,  u"\""_s,     u"<"_s,      u"{"_s,
                                  u"|"_s,  u"^"_s,   u"`"_s, u"\\"_s, u"\u007F"_s, u"\u0001"_s, loneHigh};
        const QStringList schemes{u"http://"_s, u"HTTPS://"_s, u"ftp://"_s, u"https://"_s};
        Generator random(6);
        int links = 0;
        for (int i = 0; i < 20000; ++i) {
            const bool withPrefix = random.chance(50);
            const QString scheme = withPrefix ? QString() : schemes[random.bounded(int(schemes.size()))];
            QString text = random.text(authority, 2) + random.text(tail, 8);
            if (random.chance(30))
                text.insert(random.bounded(int(text.size()) + 1), invalid[random.bounded(int(invalid.size()))]);
            text.prepend(scheme);
            const QStringView prefix = withPrefix ? QStringView(u"https://") : QStringView();
            const QUrl expected(prefix.toString() + text, QUrl::StrictMode);
            const bool isLink = expected.isValid() && !expected.host().isEmpty();
            const std::optional<QUrl> actual = Detail::parseUrlWithHost(prefix, text);
            VERIFY_CASE(actual.has_value() == isLink, text);
            VERIFY_CASE(Detail::isUrlWithHost(prefix, text) == isLink, text);
            if (!actual)
                continue;
            ++links;
            QCOMPARE(*actual, expected);
            QCOMPARE(actual->toString(QUrl::FullyEncoded), expected.toString(QUrl::FullyEncoded));
            QCOMPARE(actual->hasQuery(), expected.hasQuery());
            QCOMPARE(actual->hasFragment(), expected.hasFragment());
        }
        QVERIFY2(links > 2000, qPrintable(QString::number(links)));
    }

    void authorityMatchesFullParse()
    {
        // Where the authority is decided by hand, QUrl must agree; most plain ones must be decided.
        const QStringList userInfo{u"user"_s, u":"_s, u"p%41"_s, u"%4"_s, u"["_s, u" "_s, u"\u00E9"_s, u"@"_s};
        QStringList label{u"a"_s,   u"example"_s, u"Ex-1"_s, u"-a"_s, u"a-"_s,  u"xn--a"_s,   u"ab--c"_s, u"0"_s,
                          u"127"_s, u"0x7f"_s,    u"0X1"_s,  u"08"_s, u"a_b"_s, u"b\u00FC"_s, u"%41"_s,   u""_s};
        // Labels around the 63-character limit, and ones no host name has.
        label += {QString(63, u'a'), QString(64, u'b'), u"[::1]"_s, u"*"_s, QString(70, u'9')};
        label += {u'a' + QString(68, u'-') + u'z', QString(300, u'c')};
        const QStringList port{
            QString(), u":"_s, u":80"_s, u":65535"_s, u":65536"_s, u":8x"_s, u":18446744073709551697"_s};
        Generator random(9);
        int decided = 0;
        int hosts = 0;
        for (int i = 0; i < 20000; ++i) {
            QString authority;
            if (random.chance(30))
                authority += random.text(userInfo, 3) + u'@';
            const int labels = 1 + random.bounded(5);
            for (int k = 0; k < labels; ++k)
                authority += (k ? u"."_s : QString()) + label[random.bounded(int(label.size()))];
            authority += port[random.bounded(int(port.size()))];
            const QUrl url(u"https://"_s + authority + u'/', QUrl::StrictMode);
            const std::optional<bool> quick = Detail::checkAuthority(authority);
            if (!quick)
                continue;
            ++decided;
            hosts += *quick;
            VERIFY_CASE(*quick == (url.isValid() && !url.host().isEmpty()), authority);
        }
        QVERIFY2(decided > 5000, qPrintable(QString::number(decided)));
        QVERIFY2(hosts > 500, qPrintable(QString::number(hosts)));
    }

    void markersMatchNaiveCount()
    {
        // Characters whose upper case is or holds ASCII, and pieces of SQL keywords.
        QStringList pieces{u" "_s,      u"\n"_s,     u"x"_s,      u"S"_s,       u"e"_s,
                           u":"_s,      u"\u00DF"_s, u"\u017F"_s, u"\u0131"_s,  u"\uFB01"_s,
                           u"\uFB05"_s, u"\u0149"_s, u"\u00E9"_s, astralLetter, loneHigh};
        pieces += {u"selec"_s,         u"t "_s,           u"FROM "_s,  u"delete"_s, u"Join "_s,
                   u"create table "_s, u"INSERT INTO "_s, u"upDATE "_s};
        const QList<QList<QLatin1StringView>> lists{Detail::swiftMarkers(), Detail::pythonMarkers(),
                                                    Detail::javaScriptMarkers()};
        for (const auto &list : lists) {
            for (QLatin1StringView marker : list) {
                pieces.append(QString(marker));
                pieces.append(QString(marker).left(marker.size() / 2));
            }
        }
        auto naive = [&lists](const QString &text) {
            Detail::MarkerScores scores;
            int *counts[] = {&scores.swift, &scores.python, &scores.javascript};
            for (qsizetype k = 0; k < lists.size(); ++k) {
                for (QLatin1StringView marker : lists[k])
                    *counts[k] += text.contains(marker);
            }
            const QString upper = text.toUpper();
            for (QLatin1StringView keyword : Detail::sqlKeywords())
                scores.sql += upper.contains(keyword);
            return scores;
        };
        Generator random(8);
        int swift = 0;
        int sql = 0;
        for (int i = 0; i < 6000; ++i) {
            QString text = random.text(pieces, 10);
            if (i % 20 == 0) {
                // Long enough to be read in slices; markers land on and around the slice borders.
                QString filler = repeated(u"lorem ipsum ", 5000 + random.bounded(3000));
                for (int k = 0; k < 4; ++k) {
                    const qsizetype at = filler.size() * k / 4 - random.bounded(30);
                    filler.insert(std::max<qsizetype>(0, at), pieces[random.bounded(int(pieces.size()))]);
                }
                text += filler;
            }
            const Detail::MarkerScores expected = naive(text);
            const Detail::MarkerScores actual = Detail::scoreMarkers(text, Detail::MarkerScan::Complete);
            QCOMPARE(actual.swift, expected.swift);
            QCOMPARE(actual.python, expected.python);
            QCOMPARE(actual.javascript, expected.javascript);
            VERIFY_CASE(actual.sql == expected.sql, QStringView(text).left(200));
            // Stopping early may only cut short a decision that is already made.
            const Detail::MarkerScores early = Detail::scoreMarkers(text);
            QCOMPARE(early.swift >= 2, expected.swift >= 2);
            if (expected.swift < 2) {
                QCOMPARE(early.python, expected.python);
                QCOMPARE(early.javascript, expected.javascript);
                QCOMPARE(early.sql, expected.sql);
            }
            swift += expected.swift >= 2;
            sql += expected.sql >= 2;
        }
        QVERIFY(swift > 200);
        QVERIFY(sql > 200);
    }

    void characterClassesMatchEngine()
    {
        // Every code point once, against the engine's \s and \d.
        QString all;
        all.reserve(0x110000 * 2);
        QList<char32_t> codePoints;
        QList<qsizetype> offsets;
        for (char32_t c = 0; c < 0x110000; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            codePoints.append(c);
            offsets.append(all.size());
            appendCodePoint(all, c);
        }
        auto matchedAt = [&all](const QString &pattern) {
            QList<bool> found(all.size(), false);
            const QRegularExpression regex(pattern, QRegularExpression::UseUnicodePropertiesOption);
            // The text is valid UTF-16; checking it again for every match would take long.
            auto it = regex.globalMatch(all, 0, QRegularExpression::NormalMatch,
                                        QRegularExpression::DontCheckSubjectStringMatchOption);
            while (it.hasNext())
                found[it.next().capturedStart()] = true;
            return found;
        };
        const QList<bool> spaces = matchedAt(u"\\s"_s);
        const QList<bool> digits = matchedAt(u"\\d"_s);
        for (qsizetype i = 0; i < codePoints.size(); ++i) {
            const char32_t c = codePoints[i];
            VERIFY_CASE(Detail::isPatternSpace(c) == spaces[offsets[i]], c);
            VERIFY_CASE(Detail::isPatternDigit(c) == digits[offsets[i]], c);
        }
    }

    void upperCaseExpansionsToAscii()
    {
        // Every code point outside ASCII upper-cased, each followed by U+0000 to find where its
        // upper-case form ends.
        QString separated;
        separated.reserve(0x110000 * 3);
        for (char32_t c = 0x80; c < 0x110000; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            appendCodePoint(separated, c);
            separated.append(QChar(0));
        }
        const QString upper = separated.toUpper();
        qsizetype at = 0;
        for (char32_t c = 0x80; c < 0x110000; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const qsizetype end = upper.indexOf(QChar(0), at);
            bool ascii = false;
            for (qsizetype k = at; k < end; ++k)
                ascii = ascii || upper[k].unicode() < 0x80;
            VERIFY_CASE(Detail::upperCaseContainsAscii(c) == ascii, c);
            at = end + 1;
        }
    }

    // Inputs that make plain backtracking quadratic; a quadratic run would not finish in time.
    void hugeInputs()
    {
        constexpr qsizetype size = 2'000'000;
        QCOMPARE(languageOf(repeated(u"a{b:", size)), QString());
        QCOMPARE(languageOf(repeated(u"x{a:b ", size) + u";}"_s), u"css"_s);
        QCOMPARE(languageOf(repeated(u"x{a:b ", size) + u";x}"_s), QString());
        QCOMPARE(languageOf(u"<div "_s + QString(size, u'x')), QString());
        QCOMPARE(languageOf(u"<div "_s + QString(size, u'x') + u'>'), u"html"_s);
        QCOMPARE(languageOf(u"let "_s + repeated(u"lorem ipsum ", size) + u"var x"_s), u"swift"_s);
        QCOMPARE(languageOf(u'[' + repeated(u"{\"a\": [1, \"b\"]},", size) + u"{}]"_s), u"json"_s);
        QCOMPARE(languageOf(repeated(u"x = 1;\n\n", size)), u"code"_s);

        QCOMPARE(detectURL(QString(QString(size, u'a') + u".com"_s)).isUrl, false);
        QCOMPARE(detectURL(repeated(u"a-b/c(d)", size)).isUrl, false);
        const UrlDetection link = detectURL(QString(u"example.com/"_s + repeated(u"a-b/c(d)?", size)));
        QVERIFY(link.isUrl);
        QCOMPARE(link.url.host(), u"example.com"_s);
        QCOMPARE(detectURL(QString(u"https://example.com/"_s + QString(size, u'a') + u'"')).isUrl, false);
        // A host of megabytes: deciding is cheap, building the URL is up to QUrl.
        const QString longHost = repeated(u"ab.cd", size);
        QVERIFY(isURL(longHost));
        QCOMPARE(detectURL(longHost).url.host().size(), longHost.size());

        QCOMPARE(detectColor(QString(u"rgba(1,2,3,"_s + QString(size, u' ') + u"x)"_s)).isColor, false);
        QCOMPARE(detectColor(QString(u"rgba(1,2,3,"_s + QString(size, u' ') + u")"_s)).hex.value_or(QString()),
                 u"#010203"_s);
    }
};

QTEST_GUILESS_MAIN(TestContentDetector)
#include "tst_contentdetector.moc"
