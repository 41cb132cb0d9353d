/*
 * Checks how numbers, vectors, curves and whole documents go to and from XML. Most expectations
 * come from a second opinion: number parsing is compared with std::from_chars down to the bits,
 * and the read-only xml::Document with the tree TinyXML builds from the same text, both dumped to
 * strings. Files live in a ScratchTree, and messages are read by capturing standard output, so a
 * capture has to start before the load or save it watches.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "engine/XmlHelpers.h"

namespace {

std::string Attribute(void (*write)(TiXmlElement&)) {
    TiXmlElement element("E");
    write(element);
    return element.Attribute("v") != nullptr ? element.Attribute("v") : "<none>";
}

TEST(XmlConventions, WritersPrintTheDocumentedText) {
    struct Case {
        void (*write)(TiXmlElement&);
        const char* text;
    };
    // Floats print with six decimals and no exponent. The float nearest to 1e20 is
    // 100000002004087734272, so that is the text expected. WriteBool turns any nonzero value, such
    // as 5, into 1.
    const Case cases[] = {
        {[](TiXmlElement& e) { xml::WriteFloat(e, "v", 0.5f); }, "0.500000"},
        {[](TiXmlElement& e) { xml::WriteFloat(e, "v", 300.0f); }, "300.000000"},
        {[](TiXmlElement& e) { xml::WriteFloat(e, "v", -0.1f); }, "-0.100000"},
        {[](TiXmlElement& e) { xml::WriteFloat(e, "v", 1.0e20f); }, "100000002004087734272.000000"},
        {[](TiXmlElement& e) { xml::WriteInt(e, "v", -1); }, "-1"},
        {[](TiXmlElement& e) { xml::WriteBool(e, "v", 5); }, "1"},
        {[](TiXmlElement& e) { xml::WriteBool(e, "v", 0); }, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Attribute(c.write), c.text);
}

TEST(XmlConventions, ReadersParseLikeScanfInTheCLocale) {
    struct Case {
        const char* text;
        bool isFloat;
        float expected;  // the float, or the int
        bool parses;
    };
    // Parsing stops at the first character that does not fit, so "12abc" gives 12 and the integer
    // reading of "1e3" gives 1. Text that is not finite or does not fit a float, like "1e300", is
    // refused. The integer 4294967297 is 2^32 + 1 and wraps to 1.
    const Case cases[] = {
        {"2.5e1", true, 25.0f, true},   {"  -3.25", true, -3.25f, true}, {"+4", true, 4.0f, true},
        {"12abc", true, 12.0f, true},   {"abc", true, 0.0f, false},      {"", true, 0.0f, false},
        {"nan", true, 0.0f, false},     {"inf", true, 0.0f, false},      {"1e300", true, 0.0f, false},
        {"+-1", true, 0.0f, false},     {"42", false, 42, true},         {" -7", false, -7, true},
        {"12.9", false, 12, true},      {"1e3", false, 1, true},         {"x1", false, 0, false},
        {"4294967297", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.isFloat) {
            // The odd starting value shows that a refused parse leaves the caller's variable as it
            // was, which callers with defaults can build on.
            float value = -99.0f;
            EXPECT_EQ(xml::ParseFloat(c.text, value), c.parses);
            EXPECT_FLOAT_EQ(value, c.parses ? c.expected : -99.0f);
        } else {
            int32_t value = -99;
            EXPECT_EQ(xml::ParseInt(c.text, value), c.parses);
            EXPECT_EQ(value, c.parses ? static_cast<int32_t>(c.expected) : -99);
        }
    }
}

// The reading every number had before plain decimals got their own short
// path: blanks and one '+' skipped, then from_chars, refused when not finite.
bool ReferenceParseDouble(const char* text, double& value) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
    // from_chars takes a minus but no plus, so one plus is skipped by hand. Without the check
    // after it, "+-1" would read as -1.
    if (*text == '+') {
        ++text;
        if (*text == '-' || *text == '+') return false;
    }
    double parsed = 0.0;
    // from_chars reads the longest number at the start and ignores the rest, so "12abc" gives 12
    // and "0x10" gives 0. It also accepts "inf" and "nan", which is why the result must still pass
    // isfinite.
    auto result = std::from_chars(text, text + std::strlen(text), parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Both values start at the same 1234.5, so a refused text also proves that the output was left
// alone. The bits are compared because == would take 0.0 and -0.0 as equal and so miss a lost
// sign.
void ExpectParsesAsReference(const std::string& text) {
    double value = 1234.5;
    double reference = 1234.5;
    const bool parsed = xml::ParseDouble(text.c_str(), value);
    ASSERT_EQ(parsed, ReferenceParseDouble(text.c_str(), reference)) << "\"" << text << "\"";
    uint64_t bits = 0;
    uint64_t referenceBits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::memcpy(&referenceBits, &reference, sizeof referenceBits);
    ASSERT_EQ(bits, referenceBits) << "\"" << text << "\"";
}

TEST(XmlConventions, NumbersReadToTheBitAsFromCharsReadsThem) {
    // Edge cases by hand: signs alone, a point with digits on one side or none, unfinished
    // exponents, and numbers of 15 and 16 digits on either side of the point. The last two are the
    // largest finite float and the largest finite double.
    for (const char* text : {"0.000000", "-0.000000", "1.000000", "0", "-0", ".5", "-.5", "5.", "-5.", ".", "-.",
                             "-", "", "1.2.3", "12abc", "1e5", "1E5", "1.5e-3", "2e", "+7.25", "+-1", "--1",
                             "999999999999999", "9999999999999999", "0.000000000000001", "0.0000000000000001",
                             "123456789.123456", "  -3.25", "0x10", "inf", "nan", "1,5", "0.1", "0.3", "2.675",
                             "340282346638528859811704183484516925440.0", "1.7976931348623157e308"}) {
        ExpectParsesAsReference(text);
    }
    // Decimals of every length, as the program writes them and otherwise.
    uint64_t seed = 12345;
    // A fixed seed gives the same texts on every run, so a failure can be repeated. The shift by
    // 33 keeps the upper 31 bits of the state, and the results are below 2^31.
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(seed >> 33);
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (next() % 4 == 0) text += '-';
        const int digits = 1 + static_cast<int>(next() % 18);
        // The range runs two past the last digit index so that some numbers get no point. With 3
        // digits, 0 puts the point in front, 1 and 2 put it inside, and 3 or 4 leave it out.
        const int point = static_cast<int>(next() % (digits + 2));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        // About one text in sixteen gets an exponent from -10 to 9, and as many get trailing text
        // that the parser has to ignore.
        if (next() % 16 == 0) text += "e" + std::to_string(static_cast<int>(next() % 20) - 10);
        if (next() % 16 == 0) text += " x";
        ExpectParsesAsReference(text);
    }
    // Every float the writers print, read back.
    for (int i = 0; i < 100000; ++i) {
        float f = 0.0f;
        const uint32_t word = next();
        std::memcpy(&f, &word, sizeof f);
        // Random bits can form an infinity or a NaN, which "%f" would not print as a decimal. The
        // largest float takes 39 digits, a point and six decimals, so 64 characters are enough.
        if (!std::isfinite(f)) continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(f));
        ExpectParsesAsReference(buffer);
    }
}

TEST(XmlConventions, NumbersIgnoreTheUserLocale) {
    // A locale with a decimal comma must change neither side.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    std::string saved = previous != nullptr ? previous : "C";
    // The second locale is tried only if the first is not installed. A failed setlocale changes
    // nothing, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    float value = 0.0f;
    EXPECT_TRUE(xml::ParseFloat("0.75", value));
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(xml::FormatFloat(0.75), "0.750000");
    // The locale belongs to the whole process and would otherwise carry over into later tests. The
    // checks above are EXPECTs, so a failed one still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XmlConventions, MissingElementsAndAttributesReadAsTheirDefaults) {
    TiXmlDocument document;
    document.Parse("<Root><Position x=\"1\" y=\"2\"/><Position x=\"9\" y=\"9\" z=\"9\"/><V x=\"1\" y=\"2\" z=\"3\" w=\"4\"/></Root>");
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);

    Vector3 position = xml::ReadVector3(root, "Position");  // the first of the name, without z
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 0.0f);
    Vector3 absent = xml::ReadVector3(root, "Scale");
    EXPECT_EQ(absent.x + absent.y + absent.z, 0.0f);
    // With null as the child name, the components are read from the element itself instead of from
    // a child.
    Vector4 own = xml::ReadVector4(xml::FirstChild(root, "V"), nullptr);
    EXPECT_EQ(own.w, 4.0f);

    // The components are read in one walk over the attributes: the order,
    // names that only start like one, other case and unreadable text each
    // read as a search by name reads them.
    TiXmlDocument mixed;
    // Only the exact lower-case names count: "xx" and "X" must not be taken for x. The text "
    // -2e1" reads as -20, and the unreadable "no" gives y its default of 0.
    mixed.Parse("<V w=\"4\" xx=\"7\" X=\"8\" z=\"3.5\" y=\"no\" x=\" -2e1\" q=\"1\"/>");
    const TiXmlElement* v = mixed.RootElement();
    ASSERT_NE(v, nullptr);
    const Vector4 walked = xml::ReadVector4(v, nullptr);
    const Vector4 searched(xml::ReadFloat(v, "x"), xml::ReadFloat(v, "y"), xml::ReadFloat(v, "z"),
                           xml::ReadFloat(v, "w"));
    EXPECT_EQ(walked.x, -20.0f);
    EXPECT_EQ(walked.y, 0.0f);
    EXPECT_EQ(walked.x, searched.x);
    EXPECT_EQ(walked.y, searched.y);
    EXPECT_EQ(walked.z, searched.z);
    EXPECT_EQ(walked.w, searched.w);
    const Vector3 three = xml::ReadVector3(v, nullptr);
    EXPECT_EQ(three.z, 3.5f);

    // Null elements are allowed everywhere and read as missing.
    const TiXmlElement* none = xml::FirstChild(xml::FirstChild(root, "Missing"), "Deeper");
    EXPECT_EQ(none, nullptr);
    // A null element gives the caller's default where one is passed, and otherwise 0 or empty
    // text. QueryFloat reports false and leaves its output alone, and Children of null yields no
    // elements, so the loop body never runs.
    EXPECT_EQ(xml::ReadInt(none, "Type", -1), -1);
    EXPECT_EQ(xml::ReadFloat(none, "Speed"), 0.0f);
    EXPECT_EQ(xml::ReadText(none, "Name"), "");
    float kept = 3.0f;
    EXPECT_FALSE(xml::QueryFloat(none, "Speed", kept));
    EXPECT_EQ(kept, 3.0f);
    int count = 0;
    for (const TiXmlElement* e : xml::Children(none, "X")) count += e != nullptr;
    EXPECT_EQ(count, 0);
}

TEST(XmlConventions, CurveRoundTripsItsFourControlPoints) {
    // The coordinates are whole numbers, which six decimals hold without loss, so the points read
    // back can be compared for exact equality.
    BezierSegment segment(Vector3(0, 0, -200), Vector3(10, 20, -200), Vector3(30, 20, -200), Vector3(40, 0, -200));
    TiXmlElement parent("Shape");
    TiXmlElement* curve = xml::WriteCurve(parent, segment);
    ASSERT_EQ(std::string(curve->Value()), "Curve");
    ASSERT_NE(xml::FirstChild(curve, "ControlPointD"), nullptr);
    BezierSegment back = xml::ReadCurve(curve);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.m_controlPoints[i].x, segment.m_controlPoints[i].x);
        EXPECT_EQ(back.m_controlPoints[i].y, segment.m_controlPoints[i].y);
        EXPECT_EQ(back.m_controlPoints[i].z, segment.m_controlPoints[i].z);
    }
    EXPECT_FLOAT_EQ(back.m_unitStep, segment.m_unitStep);
}

TEST(XmlConventions, ChildrenWalksOneNameOrEveryElementInOrder) {
    TiXmlDocument document;
    document.Parse("<R><A n=\"1\"/><B n=\"2\"/><!-- c --><A n=\"3\"/></R>");
    std::string named, all;
    // The comment node between the elements must be stepped over in both walks. The digits join in
    // document order, giving 1 and 3 for the name A, and 1, 2, 3 for null, which asks for every
    // element.
    for (const TiXmlElement* e : xml::Children(document.RootElement(), "A")) named += xml::ReadText(e, "n");
    for (const TiXmlElement* e : xml::Children(document.RootElement(), nullptr)) all += xml::ReadText(e, "n");
    EXPECT_EQ(named, "13");
    EXPECT_EQ(all, "123");
}

TEST(XmlConventions, XmlNames) {
    // A name may start with a letter or an underscore. Digits, points, hyphens and colons are
    // accepted further on, but a leading digit or hyphen is refused, as are blanks and slashes.
    for (const char* good : {"Frog", "_x", "a1.b-c:d", "Sound"}) EXPECT_TRUE(xml::IsXmlName(good)) << good;
    for (const char* bad : {"", "1up", "door open", "a/b", "-x", "<"}) EXPECT_FALSE(xml::IsXmlName(bad)) << bad;
}

TEST(XmlDocuments, FromScratchStartsWithTheRootAndKeepsAttributeOrder) {
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Root");
    xml::WriteInt(*root, "B", 1);
    xml::WriteInt(*root, "A", 2);
    xml::AddElement(*root, "Child");
    const std::string text = xml::PrintDocument(document);
    // rfind with position 0 can match only at the start, so it works as a "starts with" test. B
    // comes before A because attributes stay in the order they were written, not sorted.
    EXPECT_EQ(text.rfind("<Root B=\"1\" A=\"2\">", 0), 0u) << text;
}

TEST(XmlDocuments, AByteOrderMarkIsKeptOnlyWhenTheFileHadOne) {
    ScratchTree scratch;
    // These three bytes are the UTF-8 byte order mark. Each file is loaded and saved again under
    // another name, and the mark must come out exactly when it went in.
    const std::string bom = "\xEF\xBB\xBF";
    scratch.Write("Data/withBom.xml", bom + "<Root a=\"1\" />\n");
    scratch.Write("Data/plain.xml", "<Root a=\"1\" />\n");
    for (const auto& [file, expectBom] : {std::pair{"Data/withBom.xml", true}, std::pair{"Data/plain.xml", false}}) {
        TiXmlDocument document;
        ASSERT_EQ(xml::LoadDocument(document, scratch.Path(file)), xml::LoadResult::kLoaded);
        ASSERT_TRUE(xml::SaveDocument(document, scratch.Path("Data/out.xml")));
        const std::string text = scratch.Read("Data/out.xml");
        EXPECT_EQ(text.rfind(bom, 0) == 0, expectBom) << file;
    }
}

TEST(XmlDocuments, LoadTellsMissingFromBroken) {
    ScratchTree scratch;
    scratch.Write("Data/broken.xml", "<Root><Open></Root>");
    TiXmlDocument a, b;
    EXPECT_EQ(xml::LoadDocument(a, scratch.Path("Data/none.xml")), xml::LoadResult::kMissing);
    testing::internal::CaptureStdout();
    // The path is given with a backslash. Getting kUnparsable and not kMissing shows that the file
    // was found all the same.
    EXPECT_EQ(xml::LoadDocument(b, scratch.Path("Data\\broken.xml")), xml::LoadResult::kUnparsable);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("broken.xml"), std::string::npos);
}

// The parse runs without row and column keeping; a broken file still names
// the line and column the parser finds with them.
TEST(XmlDocuments, ABrokenFileNamesTheLineOfItsFault) {
    ScratchTree scratch;
    // The B tag on the third line lacks its closing bracket. The tab in front of it matters, as
    // the column the parser reports depends on the tab size.
    const std::string text = "<Root>\n  <A x=\"1\" />\n\t<B x=\"1\" y=\"2\" /\n</Root>\n";
    scratch.Write("Data/broken.xml", text);
    TiXmlDocument reference;
    reference.Parse(text.c_str());
    ASSERT_TRUE(reference.Error());
    // Makes sure the reference really points into the text, since a position on the first line
    // would prove little.
    ASSERT_GT(reference.ErrorRow(), 1);
    char where[64];
    std::snprintf(where, sizeof where, "(line %d, column %d)", reference.ErrorRow(), reference.ErrorCol());
    TiXmlDocument document;
    testing::internal::CaptureStdout();
    EXPECT_EQ(xml::LoadDocument(document, scratch.Path("Data/broken.xml")), xml::LoadResult::kUnparsable);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(where), std::string::npos) << said << " wanted " << where;
    // TinyXML tracks rows and columns only while the tab size is above 0, so a load that switches
    // tracking off has to leave the usual tab size behind.
    EXPECT_EQ(document.TabSize(), reference.TabSize());
}

TEST(XmlDocuments, AWriteIntoAMissingFolderLeavesNoFileAndSaysSo) {
    ScratchTree scratch;
    TiXmlDocument document;
    xml::AddElement(document, "Root");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(xml::SaveDocument(document, scratch.Path("NoSuchFolder/file.xml")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not write"), std::string::npos);
    // Saving must not create the folder on its own.
    EXPECT_FALSE(scratch.Exists("NoSuchFolder"));
}

// The parser recurses once per level: a file nested thousands deep is
// refused before it is parsed, with a line, and the shipped depth reads.
// The elements of a document, one a line: depth, name, then each attribute
// as name=value in order. Taken from TinyXML's tree directly, and from a
// read-only document, so the two can be compared.
void DumpElements(const TiXmlNode& parent, int depth, std::string& out) {
    // Only elements are followed, so text, comments and declarations leave no trace in a dump. Two
    // documents that differ only in those compare as equal.
    for (const TiXmlElement* e = parent.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        out += std::to_string(depth) + " " + e->ValueStr();
        for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            out += " " + a->NameTStr() + "=[" + a->ValueStr() + "]";
        }
        out += "\n";
        DumpElements(*e, depth + 1, out);
    }
}

// Has to write exactly the same format as the TinyXML version above, depth, name and attributes in
// order, because the tests compare the two strings directly.
void DumpElements(const xml::Element& parent, int depth, std::string& out) {
    for (const xml::Element* e = parent.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        out += std::to_string(depth) + " " + std::string(e->ValueStr());
        for (uint32_t i = 0; i < e->AttributeCount(); ++i) {
            out += std::string(" ") + e->Attributes()[i].name + "=[" + e->Attributes()[i].value + "]";
        }
        out += "\n";
        DumpElements(*e, depth + 1, out);
    }
}

// The node passed in is not printed itself; its child elements start at depth 0.
std::string Dumped(const TiXmlNode& node) {
    std::string out;
    DumpElements(node, 0, out);
    return out;
}

std::string Dumped(const xml::Document& document) {
    std::string out;
    DumpElements(*document.Node(), 0, out);
    return out;
}

TEST(XmlDocuments, DeepNestingIsRefusedBeforeTheParserRecurses) {
    struct Row {
        std::string text;
        bool deep;
    };
    // Writes all the opening texts and then all the closing ones, so depth 2 gives
    // "<a><a></a></a>". With an empty closing text, the result is a row of siblings or a run of
    // tags left open, depending on the opening text.
    const auto nest = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Depth counts elements open at the same time: exactly kMaxDepth passes, and one more does
    // not. Self-closing tags add no level, a "/>" inside a quoted value closes nothing, and tags
    // inside comments or CDATA do not count. Tags that are never closed still do.
    const Row rows[] = {
        {nest(xml::kMaxDepth, "<a>", "</a>"), false},
        {nest(xml::kMaxDepth + 1, "<a>", "</a>"), true},
        {nest(5000, "<a x='1'>", "</a>"), true},
        {nest(5000, "<a/>", ""), false},
        {nest(5000, "<a x=\"/>\">", "</a>"), true},
        {"<r>" + nest(5000, "<!-- <a> -->", "") + "</r>", false},
        {"<r><![CDATA[" + nest(5000, "<a>", "") + "]]></r>", false},
        {"<?xml version=\"1.0\"?><!DOCTYPE r><r>" + nest(300, "<b>", "</b>") + "</r>", true},
        {nest(5000, "<a>", ""), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(xml::NestsDeeperThan(row.text, xml::kMaxDepth), row.deep) << row.text.substr(0, 60);
    }

    ScratchTree scratch;
    scratch.Write("Data/deep.xml", nest(100000, "<Object>", "</Object>"));
    scratch.Write("Data/fine.xml", nest(40, "<Object>", "</Object>"));
    // At the limit and one past it, in the program's own plain form and with
    // a declaration before it.
    scratch.Write("Data/limit.xml", nest(xml::kMaxDepth, "<Object a=\"1\">", "</Object>"));
    scratch.Write("Data/past.xml", nest(xml::kMaxDepth + 1, "<Object a=\"1\">", "</Object>"));
    scratch.Write("Data/declaredpast.xml", "<?xml version=\"1.0\" ?>" + nest(xml::kMaxDepth + 1, "<O>", "</O>"));
    scratch.Write("Data/empty.xml", "");
    // A folder with a file's name exists but cannot be read as a document, so it has to report
    // kUnparsable and not kMissing.
    std::filesystem::create_directories(scratch.Path("Data/folder.xml"));
    TiXmlDocument deep, fine, empty, folder;
    testing::internal::CaptureStdout();
    EXPECT_EQ(xml::LoadDocument(deep, scratch.Path("Data/deep.xml")), xml::LoadResult::kUnparsable);
    EXPECT_EQ(xml::LoadDocument(fine, scratch.Path("Data/fine.xml")), xml::LoadResult::kLoaded);
    EXPECT_EQ(xml::LoadDocument(empty, scratch.Path("Data/empty.xml")), xml::LoadResult::kUnparsable);
    EXPECT_EQ(xml::LoadDocument(folder, scratch.Path("Data/folder.xml")), xml::LoadResult::kUnparsable);
    TiXmlDocument limit, past, declaredPast;
    EXPECT_EQ(xml::LoadDocument(limit, scratch.Path("Data/limit.xml")), xml::LoadResult::kLoaded);
    EXPECT_NE(limit.FirstChildElement("Object"), nullptr);
    EXPECT_EQ(xml::LoadDocument(past, scratch.Path("Data/past.xml")), xml::LoadResult::kUnparsable);
    // The refused document is still empty, which shows that the depth check ran before the parser
    // built any nodes.
    EXPECT_EQ(past.FirstChild(), nullptr);
    EXPECT_EQ(xml::LoadDocument(declaredPast, scratch.Path("Data/declaredpast.xml")), xml::LoadResult::kUnparsable);
    EXPECT_EQ(declaredPast.FirstChild(), nullptr);
    // A read-only document loads or is refused as the TinyXML one is, and
    // keeps the same elements.
    for (const char* name : {"deep", "fine", "empty", "folder", "limit", "past", "declaredpast"}) {
        const std::string path = scratch.Path(std::string("Data/") + name + ".xml");
        TiXmlDocument tiny;
        xml::Document elements;
        // Both overloads load the same path, and the result codes must agree for refused files as
        // well as for good ones.
        EXPECT_EQ(xml::LoadDocument(elements, path), xml::LoadDocument(tiny, path)) << name;
        EXPECT_EQ(Dumped(elements), Dumped(tiny)) << name;
    }
    // Holds the output of all the loads above, from both kinds of document. The refused files must
    // be named with their reason, while the files that loaded must not be mentioned.
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("deep.xml: elements nest deeper than 256 levels"), std::string::npos) << lines;
    EXPECT_NE(lines.find("empty.xml: Error document empty"), std::string::npos) << lines;
    EXPECT_NE(lines.find("folder.xml: the file is a folder"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("fine.xml"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("limit.xml"), std::string::npos) << lines;
    EXPECT_NE(lines.find("past.xml: elements nest deeper than 256 levels"), std::string::npos) << lines;
    EXPECT_NE(lines.find("declaredpast.xml: elements nest deeper than 256 levels"), std::string::npos) << lines;
}

// The plain reader keeps exactly the elements and attributes TinyXML's
// parser builds, or gives way: a table of texts at the edges of what it
// takes, and every XML file the program ships.
void ExpectPlainReadsAsTinyXml(const std::string& text, bool plainExpected, const std::string& what) {
    SCOPED_TRACE(what);
    TiXmlDocument reference;
    reference.Parse(text.c_str());
    xml::Document elements;
    bool declared = false;
    // The depth limit is set to the largest int, so that when the reader gives way it is because
    // of the text and not its nesting.
    const bool taken = elements.ParsePlain(text, std::numeric_limits<int>::max(), declared);
    EXPECT_EQ(taken, plainExpected);
    if (taken) {
        ASSERT_FALSE(reference.Error()) << reference.ErrorDesc();
        EXPECT_EQ(Dumped(elements), Dumped(reference));
        // A document copied from TinyXML's tree must hold the same elements as one read directly,
        // since either route can fill an xml::Document.
        xml::Document copied;
        copied.CopyFrom(reference);
        EXPECT_EQ(Dumped(copied), Dumped(reference));
    } else {
        // Giving way must leave nothing half-read behind, so that the caller can fill the same
        // document another way.
        EXPECT_TRUE(elements.Empty());
    }
}

TEST(XmlPlainReader, ReadsWhatTinyXmlReadsOrGivesWay) {
    // A false here means that the plain reader leaves the text to TinyXML, not that the text is
    // bad XML: comments, text content and entities are legal but outside the plain form. The true
    // rows stretch that form with single quotes, blanks around the equals sign, attributes with no
    // blank between them, and several top-level elements.
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"<Root />", true},
        {"<?xml version=\"1.0\" ?>\n<Root a=\"1\" b='two' />\n", true},
        {"<?XML version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><R/>", true},
        {"\n\t <Root\n  a = \"1\"\tb=\"x y\"c=\"<>/'\"   >\n <Child/>\n<Child x=\"\"></Child >\n</Root\n>  ", true},
        {"<a><b><c d=\"1\"/></b></a><second/>", true},
        {"<A.b-c:d_e f.g=\"1\"/>", true},
        {"<_x/>", true},
        {"<Root a=\"line one\nline two\"/>", true},
        {"", false},
        {"   ", false},
        {"<Root>text</Root>", false},
        {"<Root><!-- note --></Root>", false},
        {"<Root a=\"&amp;\"/>", false},
        {"<Root a=\"1\" a=\"2\"/>", false},
        {"<Root a=1/>", false},
        {"<Root>", false},
        {"<Root></Rooty>", false},
        {"<Root></Other>", false},
        {"<Root/ >", false},
        {"<Root a=\"1\"", false},
        {"</Root>", false},
        {"<1Root/>", false},
        {"<Root/>trailing", false},
        {"<Root><![CDATA[x]]></Root>", false},
        {"<!DOCTYPE x><Root/>", false},
        {"\xEF\xBB\xBF<Root/>", false},
        {"<Root a=\"\xC3\xA9\"/>", false},
        {"<Root>\r\n</Root>", false},
        {"<Root><?xml version=\"1.0\"?></Root>", false},
    };
    for (const auto& c : cases) ExpectPlainReadsAsTinyXml(c.text, c.plain, c.text);
    // A zero byte ends TinyXML's text; the plain reader leaves it to it.
    ExpectPlainReadsAsTinyXml(std::string("<Root/>\0<More/>", 15), false, "zero byte");
    // Such a byte anywhere, the file's bytes looked at several at a time.
    const std::string fine = "<Root a=\"1\" long=\"a value of some length\"><Child b=\"2\"/></Root>";
    // Each odd byte is put at every position, including the very end, so it falls on every offset
    // within a block of bytes and in the remainder after the last full block. None of these texts
    // may be taken as plain.
    for (const char odd : {'\x80', '\xFF', '\r', '\0'}) {
        for (std::size_t at = 0; at <= fine.size(); ++at) {
            std::string text = fine;
            text.insert(at, 1, odd);
            // The cast matters for the label: where char is signed, the byte 0x80 would otherwise
            // be shown as -128 and not 128.
            ExpectPlainReadsAsTinyXml(text, false,
                                      "byte " + std::to_string(static_cast<unsigned char>(odd)) + " at " + std::to_string(at));
        }
    }
}

TEST(XmlPlainReader, EveryShippedFileReadsAsTinyXmlReadsIt) {
    int files = 0;
    int plain = 0;
    for (const char* folder : {"Assets", "Data"}) {
        const std::filesystem::path root = std::filesystem::path(ZEPALUNE_SOURCE_DIR) / folder;
        // A missing folder is passed over without failing; the count of files at the end keeps the
        // test from passing on nothing.
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
            // Binary mode keeps the bytes as they are on disk. A translated line ending would hide
            // the carriage returns that make the plain reader give way.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            TiXmlDocument reference;
            reference.Parse(text.c_str());
            ++files;
            // Every file, plain or not, loads into a read-only document with
            // the elements TinyXML's own reader finds.
            xml::Document elements;
            // A file that TinyXML cannot parse has no tree to compare with, so no result is
            // demanded for it here.
            if (!reference.Error()) {
                EXPECT_EQ(xml::LoadDocument(elements, entry.path().string()), xml::LoadResult::kLoaded);
                EXPECT_EQ(Dumped(elements), Dumped(reference));
            }
            xml::Document plainElements;
            bool declared = false;
            // Uses the real depth limit this time. A file that is not plain has already been
            // checked through LoadDocument, so it is only left out of the plain count.
            if (!plainElements.ParsePlain(text, xml::kMaxDepth, declared)) continue;
            ++plain;
            ASSERT_FALSE(reference.Error()) << reference.ErrorDesc();
            EXPECT_EQ(Dumped(plainElements), Dumped(reference));
        }
    }
    // Guards against an empty search. The check after it asks for more than 80 percent plain files
    // in whole numbers: of 50 files, 41 pass, as 410 > 400, but 40 do not.
    EXPECT_GT(files, 10);
    // The program writes its files in the plain form: nearly all take it.
    EXPECT_GT(plain * 10, files * 8) << plain << " of " << files;
}

}  // namespace
