#include "tools/backend/SamplePictures.h"
#include "platform/foundation/Files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "tools/backend/BackendReply.h"
#include "tools/backend/BackendRequest.h"
#include "tools/backend/Database.h"
#include "tools/backend/PngImage.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

std::uint64_t fnv(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text)
        h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return h;
}

/// The sale's red of the flash-sale banner.
constexpr std::uint32_t kSaleRed = 0xE8505B;

/// The bytes of the first character of UTF-8 `text` (0 for an empty text).
std::size_t codePointLength(const std::string& text) {
    if (text.empty())
        return 0;
    const auto b = static_cast<unsigned char>(text[0]);
    const std::size_t length = b < 0x80           ? 1
                               : (b >> 5) == 0x6  ? 2
                               : (b >> 4) == 0xE  ? 3
                               : (b >> 3) == 0x1E ? 4
                                                  : 1;
    return std::min(length, text.size());
}

std::string textOf(const nlohmann::json& row, const char* key) {
    if (!row.is_object() || !row.contains(key) || !row[key].is_string())
        return {};
    return row[key].get<std::string>();
}

}  // namespace

SamplePictures::SamplePictures(Database& db, std::string cacheFolder)
    : db_(db), folder_(std::move(cacheFolder)) {}

void SamplePictures::install(Router& router, SamplePictures& pictures) {
    router.rawPrefix("GET", "o2o_img/", [&pictures](const BackendRequest& request) {
        BackendReply reply;
        reply.contentType = "image/png";
        reply.body = pictures.forPath(request.path.substr(std::string("o2o_img/").size()));
        return reply;
    });
}

std::uint32_t SamplePictures::colourOf(const std::string& name) {
    // Flat colours light text reads well on.
    static constexpr std::array<std::uint32_t, 10> kPalette = {
        0xE8505B, 0xF08A24, 0x3AA657, 0x2E86DE, 0x8E5BD8, 0xD4A017, 0x16A39A, 0xD9468F, 0x6D7B8D, 0xB5651D};
    return kPalette[fnv(name) % kPalette.size()];
}

std::string SamplePictures::forPath(const std::string& path) {
    if (path.rfind("goods/", 0) == 0) {
        const auto row = db_.queryOne(
            "SELECT g.commoName AS name, COALESCE(p.catName, c.catName, '') AS category FROM goods g "
            "LEFT JOIN categories c ON c.catNo = g.catNo LEFT JOIN categories p ON p.catNo = c.parentNo "
            "AND c.parentNo <> '' WHERE g.defaultPic = ?1 "
            "OR g.commoSkuNo IN (SELECT commoSkuNo FROM goods_images WHERE path = ?1) LIMIT 1",
            {path});
        if (const std::string name = textOf(row, "name"); !name.empty())
            return cached(480, 480, colourOf(textOf(row, "category")), {{name, 136}});
    }
    if (path.rfind("banner/", 0) == 0) {
        const auto shop = db_.queryOne(
            "SELECT s.outletName AS shop, COALESCE(b.title, '') AS title FROM shop_banners b "
            "JOIN shops s ON s.outletId = b.outletId WHERE b.imgUrl = ? LIMIT 1",
            {path});
        if (const std::string name = textOf(shop, "shop"); !name.empty())
            return cached(750, 300, colourOf(name), {{name, 72}, {textOf(shop, "title"), 40}});
    }
    // A channel's own banner ("banner/channel-CH03.png"): the channel's title.
    if (const std::string prefix = "banner/channel-";
        path.rfind(prefix, 0) == 0 && path.size() > prefix.size() + 4) {
        const auto title =
            db_.setting("channel." + path.substr(prefix.size(), path.size() - prefix.size() - 4) + ".title");
        if (!title.empty())
            return cached(750, 300, colourOf(title), {{title, 80}, {"青禾到家", 36}});
    }
    // A picture of the home or channel floors, by where the floor shows it.
    if (auto floorPicture = forFloor(path))
        return *floorPicture;
    // The nearby limited goods' banner, which no floor names.
    if (path == "banner/limit.png")
        return cached(750, 300, colourOf("附近限购"), {{"附近限购", 80}, {"青禾到家", 36}});
    // The flash-sale list's banner, over its slots: 140 points of the 375-point screen.
    if (path == "banner/flash.png")
        return cached(750, 280, kSaleRed, {{"限时秒杀", 88}, {"每日三场 好货低至五折", 34}});
    if (path.rfind("shop/", 0) == 0 || path.rfind("licence/", 0) == 0) {
        const bool logo = path[0] == 's';
        const auto shop =
            db_.queryOne(logo ? "SELECT outletName AS shop FROM shops WHERE url = ? LIMIT 1"
                              : "SELECT outletName AS shop FROM shops WHERE businessLicenseUrl = ? "
                                "LIMIT 1",
                         {path});
        if (const std::string name = textOf(shop, "shop"); !name.empty()) {
            if (logo)
                return cached(200, 200, colourOf(name), {{name.substr(0, name.find('(')), 60}});
            // A paper licence: dark writing on a light ground.
            return cached(600, 400, 0xF4F1E8, {{"营业执照", 56}, {name, 36}}, 0x333333);
        }
    }
    return PngImage::forPath(path);
}

std::optional<std::string> SamplePictures::forFloor(const std::string& path) {
    const auto found = db_.queryOne(
        "SELECT body FROM floors WHERE instr(body, ?1) > 0 UNION ALL "
        "SELECT body FROM channel_floors WHERE instr(body, ?1) > 0 LIMIT 1",
        {"\"" + path + "\""});
    const auto floor = nlohmann::json::parse(textOf(found, "body"), nullptr, false);
    if (!floor.is_object())
        return std::nullopt;
    const std::string style = textOf(floor, "floorStyle");
    // A promotion floor's icon, beside its title: the title's first character.
    if (textOf(floor, "floorIcon") == path) {
        const std::string title = textOf(floor, "floorTitle");
        const auto first = codePointLength(title);
        if (first > 0)
            return cached(96, 96, colourOf(title), {{title.substr(0, first), 60}});
    }
    for (const char* list : {"floorCellData", "bannerData"}) {
        if (!floor.contains(list) || !floor[list].is_array())
            continue;
        for (const auto& item : floor[list]) {
            if (textOf(item, "imgUrl") != path)
                continue;
            const std::string title = textOf(item, "title");
            if (title.empty())
                return std::nullopt;
            // A promotion floor's banner and the nearby coupons' floor are 0.246 of the screen's width high,
            // a carousel 0.4 of it; anything else a floor shows is a square icon.
            if (std::string(list) == "bannerData" || style == "nearbyCoupon")
                return cached(750, 185, colourOf(title), {{title, 72}, {"青禾到家", 30}});
            if (style == "banner")
                return cached(750, 300, colourOf(title), {{title, 80}, {"青禾到家", 36}});
            return cached(160, 160, colourOf(title), {{title, 48}});
        }
    }
    return std::nullopt;
}

std::string SamplePictures::cached(int width, int height, std::uint32_t rgb,
                                   const std::vector<LabelPicture::Line>& lines, std::uint32_t ink) {
    // The file is named by what it shows, so a changed name or colour makes a new one.
    std::ostringstream key;
    key << width << 'x' << height << '/' << rgb << (painter_.hasFont() ? "/font" : "/plain");
    if (ink != kWhiteInk)
        key << "/ink" << ink;
    for (const auto& line : lines)
        key << '/' << line.size << ':' << line.text;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(fnv(key.str())));
    const std::filesystem::path file = std::filesystem::path(folder_) / name;
    if (auto bytes = platform::foundation::Files::read(file);
        bytes && bytes->size() > 8 && bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return *bytes;
    std::string png = painter_.draw(width, height, rgb, lines, ink);
    // Written aside and renamed, so a reader on another thread never sees half a file; owner-only, as
    // everything in the back end's data folder.
    platform::foundation::Files::createDirectory(folder_);
    platform::foundation::Files::writeAtomically(file, png);
    return png;
}

}  // namespace vomo::tools
