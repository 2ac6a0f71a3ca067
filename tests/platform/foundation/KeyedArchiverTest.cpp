/*
 * Checks KeyedArchiver and KeyedUnarchiver, which turn an Archivable into a keyed document and
 * back. A type names itself with archiveClassName, writes its members by key in encodeWithCoder,
 * and reads them back by the same keys in initWithCoder. decodeObjectOfClass gives a record only
 * when the stored class name matches. Missing keys, wrong kinds and missing, corrupt, foreign,
 * newer or oversized archives read as nothing. Every file-level failure except a missing file logs
 * a line.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/LogCapture.h"
#include "tests/support/TempHome.h"

namespace {

using nlohmann::json;
using namespace platform::foundation;

struct Place : Archivable {
    std::optional<std::string> city;
    std::optional<std::string> cityCode;
    double latitude = 0;
    double longitude = 0;

    // The class name is stored with the record and checked when it is decoded as a Place.
    std::string archiveClassName() const override { return "Place"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeString(city, "city");
        coder.encodeString(cityCode, "cityCode");
        // Coordinates are narrowed to float when written, so reading gives back the float value,
        // not the original double.
        coder.encodeFloat(static_cast<float>(latitude), "latitude");
        coder.encodeFloat(static_cast<float>(longitude), "longitude");
    }
    void initWithCoder(const KeyedUnarchiver& coder) override {
        // decodeString keeps absence: a string that was never encoded reads back as nullopt.
        city = coder.decodeString("city");
        cityCode = coder.decodeString("cityCode");
        latitude = coder.decodeFloat("latitude");
        longitude = coder.decodeFloat("longitude");
    }
};

struct Cookie : Archivable {
    std::string name;
    std::string value;
    std::string archiveClassName() const override { return "Cookie"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeString(name, "name");
        coder.encodeString(value, "value");
    }
    void initWithCoder(const KeyedUnarchiver& coder) override {
        // value_or("") because these members are plain strings.
        name = coder.decodeString("name").value_or("");
        value = coder.decodeString("value").value_or("");
    }
};

/// Every kind of entry, and a nested archivable.
struct Everything : Archivable {
    json object;
    long long integer = 0;
    bool flag = false;
    double precise = 0;
    std::shared_ptr<Place> place;
    std::string archiveClassName() const override { return "Everything"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(object, "object");
        coder.encodeInteger(integer, "integer");
        coder.encodeBool(flag, "flag");
        coder.encodeDouble(precise, "precise");
        // Takes a raw pointer; a null place decodes back as a null pointer.
        coder.encodeArchivable(place.get(), "place");
    }
    void initWithCoder(const KeyedUnarchiver& coder) override {
        object = coder.decodeObject("object");
        integer = coder.decodeInteger("integer");
        flag = coder.decodeBool("flag");
        precise = coder.decodeDouble("precise");
        // The nested record is decoded only if its stored class is Place.
        place = coder.decodeObjectOfClass<Place>("place");
    }
};

class KeyedArchiverTest : public ::testing::Test {
  protected:
    vomo::test::TempHome home_;
    std::filesystem::path file(const char* name) const {
        // Archives go in the AppCache subfolder of the caches folder inside the TempHome.
        return Container::cachesDirectory() / "AppCache" / name;
    }
};

TEST_F(KeyedArchiverTest, RecordRoundTripNarrowsFloatsToSinglePrecision) {
    Place place;
    place.city = "上海市";
    place.latitude = 31.2304;
    place.longitude = 121.4737;
    // archiveRootObject returns true when the file was written.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(place, file("UserLastLocationModel.archive")));

    auto back = KeyedUnarchiver::unarchiveObjectOfClassWithFile<Place>(file("UserLastLocationModel.archive"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->city, "上海市");
    EXPECT_EQ(back->cityCode, std::nullopt);  // never set: nil, not ""
    EXPECT_EQ(back->latitude, static_cast<double>(31.2304f));
    EXPECT_EQ(back->longitude, static_cast<double>(121.4737f));
    // Shows the narrowing happened: the value read back differs from the double that went in.
    EXPECT_NE(back->latitude, 31.2304);
}

TEST_F(KeyedArchiverTest, EveryEntryKindAndNesting) {
    Everything all;
    all.object = json{{"k", json::array({1, "two"})}};
    // Below -2^31, so integers must keep 64 bits.
    all.integer = -9000000000LL;
    all.flag = true;
    all.precise = 0.1;
    all.place = std::make_shared<Place>();
    all.place->city = "杭州";

    auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<Everything>(
        KeyedArchiver::archivedDataWithRootObject(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object, all.object);
    EXPECT_EQ(back->integer, -9000000000LL);
    EXPECT_TRUE(back->flag);
    // Doubles are not narrowed, so 0.1 comes back exactly.
    EXPECT_EQ(back->precise, 0.1);
    ASSERT_TRUE(back->place);
    EXPECT_EQ(back->place->city, "杭州");

    Everything empty;
    auto emptyBack = KeyedUnarchiver::unarchiveObjectOfClassWithData<Everything>(
        KeyedArchiver::archivedDataWithRootObject(empty));
    ASSERT_TRUE(emptyBack);
    EXPECT_FALSE(emptyBack->place);
    // A null json object is stored and reads back as null.
    EXPECT_TRUE(emptyBack->object.is_null());
}

TEST_F(KeyedArchiverTest, MissingKeysAndOtherKindsReadAsNothing) {
    KeyedArchiver archiver;
    archiver.encodeString("text", "s");
    archiver.encodeFloat(1.5f, "f");
    // fromData gives an optional reader over one document, so single keys can be tested directly.
    auto reader = KeyedUnarchiver::fromData(archiver.encodedData());
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->containsValueForKey("missing"));
    EXPECT_EQ(reader->decodeString("missing"), std::nullopt);
    EXPECT_EQ(reader->decodeFloat("missing"), 0.0f);
    // Reading a key as another kind gives that type's zero or nothing: text read as an integer is
    // 0, and a float read as a string is nullopt. A float read as a double is widened, giving 1.5.
    EXPECT_EQ(reader->decodeInteger("s"), 0);
    EXPECT_EQ(reader->decodeString("f"), std::nullopt);
    EXPECT_EQ(reader->decodeDouble("f"), 1.5);
    EXPECT_FALSE(reader->decodeObjectOfClass<Place>("s"));
    EXPECT_FALSE(reader->decodeArrayOfClass<Place>("s"));
}

TEST_F(KeyedArchiverTest, PlainRootAndListsOfRecords) {
    // A plain JSON root is archived without any Archivable and read back with
    // unarchiveObjectWithFile.
    ASSERT_TRUE(
        KeyedArchiver::archiveRootObject(json::array({"咖啡", "milk"}), file("GoodsSearchHistory.archive")));
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithFile(file("GoodsSearchHistory.archive")),
              json::array({"咖啡", "milk"}));

    std::vector<std::shared_ptr<Archivable>> mixed;
    auto cookie = std::make_shared<Cookie>();
    cookie->name = "JSESSIONID";
    cookie->value = "abc";
    mixed.push_back(cookie);
    mixed.push_back(std::make_shared<Place>());  // not a cookie: skipped on reading
    mixed.push_back(nullptr);
    KeyedArchiver archiver;
    // A mixed list under one key: a Cookie, a Place and a null entry.
    archiver.encodeArchivables(mixed, "root");
    // Only elements of the requested class are kept, so the Place and the null are dropped and one
    // cookie remains.
    auto cookies = KeyedUnarchiver::fromData(archiver.encodedData())->decodeArrayOfClass<Cookie>("root");
    ASSERT_TRUE(cookies);
    ASSERT_EQ(cookies->size(), 1u);
    EXPECT_EQ((*cookies)[0]->name, "JSESSIONID");
    EXPECT_EQ((*cookies)[0]->value, "abc");

    KeyedArchiver none;
    none.encodeArchivables(std::vector<std::shared_ptr<Cookie>>{}, "root");
    // An empty list is present, not missing: the optional holds an empty vector.
    auto emptyList = KeyedUnarchiver::fromData(none.encodedData())->decodeArrayOfClass<Cookie>("root");
    ASSERT_TRUE(emptyList);
    EXPECT_TRUE(emptyList->empty());
}

TEST_F(KeyedArchiverTest, MissingCorruptForeignAndNewerArchivesReadAsNil) {
    {
        LogCapture log;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClassWithFile<Place>(file("missing.archive")));
        EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(file("missing.archive")).is_null());
        // A missing file is ordinary absence, so nothing is logged.
        EXPECT_TRUE(log.lines().empty());
    }
    struct Case {
        const char* name;
        std::string content;
    };
    // Each case fails in its own way: cut short, empty, not JSON, JSON without the archive header,
    // a version above 1, and entries that are not an object.
    const Case cases[] = {
        {"truncated", KeyedArchiver::archivedDataWithRootObject(Place{}).substr(0, 20)},
        {"empty", ""},
        {"binary", std::string("\0\xFF\xFE", 3)},
        {"plain json", R"({"root": {"city": "x"}})"},
        {"newer version", R"({"format": "vomo-keyed-archive", "version": 2, "entries": {}})"},
        {"bad entries", R"({"format": "vomo-keyed-archive", "version": 1, "entries": [1]})"},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for each case, so only its content decides the failure.
        ASSERT_FALSE(Files::writeAtomically(file("bad.archive"), c.content));
        LogCapture log;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClassWithFile<Place>(file("bad.archive"))) << c.name;
        EXPECT_TRUE(log.contains("KeyedUnarchiver: ")) << c.name;
    }
    // Malformed entries inside a valid document read as nothing.
    auto odd = KeyedUnarchiver::fromData(
        R"({"format": "vomo-keyed-archive", "version": 1, "entries":
            {"root": {"object": {"class": "Place", "entries": {"city": {"string": 5}, "latitude": {"float": "x"},
             "longitude": 3}}}, "list": {"array": {"no": 1}}}})");
    ASSERT_TRUE(odd);
    auto place = odd->decodeObjectOfClass<Place>("root");
    ASSERT_TRUE(place);
    // Wrong-kind values inside a record read as defaults, while the record itself still decodes.
    EXPECT_EQ(place->city, std::nullopt);
    EXPECT_EQ(place->latitude, 0.0);
    EXPECT_EQ(place->longitude, 0.0);
    // An array entry whose value is not a list reads as nullopt.
    EXPECT_FALSE(odd->decodeArrayOfClass<Place>("list"));
}

TEST_F(KeyedArchiverTest, AnArchiveLargerThanAnyOfOursIsRefusedUnreadAndLoggedOnce) {
    // A place whose archive takes `bytes` in all.
    auto placeOf = [](std::uintmax_t bytes) {
        Place place;
        place.city = "";
        const auto empty = KeyedArchiver::archivedDataWithRootObject(place).size();
        place.city = std::string(bytes - empty, 'c');
        EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(place).size(), bytes);
        return place;
    };
    ASSERT_TRUE(
        KeyedArchiver::archiveRootObject(placeOf(KeyedUnarchiver::kMaxFileBytes), file("largest.archive")));
    // One byte past the limit. Writing has no limit, so only reading must refuse it.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(placeOf(KeyedUnarchiver::kMaxFileBytes + 1),
                                                 file("larger.archive")));
    {
        LogCapture log;
        auto largest = KeyedUnarchiver::unarchiveObjectOfClassWithFile<Place>(file("largest.archive"));
        ASSERT_TRUE(largest);
        EXPECT_EQ(largest->city->size(), placeOf(KeyedUnarchiver::kMaxFileBytes).city->size());
        // The limit is inclusive: an archive of exactly kMaxFileBytes is read and logs nothing.
        EXPECT_TRUE(log.lines().empty());
    }
    LogCapture log;
    // All three reads of the oversized file fail, but the log must hold a single line for them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClassWithFile<Place>(file("larger.archive")))
            << "even a whole archive past the size is not read";
    }
    ASSERT_EQ(log.lines().size(), 1u) << "logged once";
    EXPECT_TRUE(
        log.contains("larger.archive: " + std::to_string(KeyedUnarchiver::kMaxFileBytes + 1) + " bytes"));
}

TEST_F(KeyedArchiverTest, ReadingAsAnotherClassGivesNil) {
    Cookie cookie;
    // A Cookie archive read as Place fails on the class name.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClassWithData<Place>(
        KeyedArchiver::archivedDataWithRootObject(cookie)));
}

TEST_F(KeyedArchiverTest, FailedWriteReportsFalseAndLogs) {
    Place place;
    // A file now sits at the documents path, so nothing can be written beneath it.
    ASSERT_FALSE(Files::writeAtomically(Container::documentsDirectory(), "a file, not a folder"));
    LogCapture log;
    EXPECT_FALSE(KeyedArchiver::archiveRootObject(place, Container::documentsDirectory() / "x.archive"));
    EXPECT_TRUE(log.contains("KeyedArchiver: "));
}

}  // namespace
