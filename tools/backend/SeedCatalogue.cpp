/*
 * Parses the line-based catalogue text in one pass into categories, goods and goods_images rows.
 * State carries from line to line: the current shop, its first-level category, the category that
 * goods lines go into, and counters that number categories and sort goods. A "shop" line must come
 * before everything else, a "sub" line must follow a "category" line, and goods go under the most
 * recent category or sub line. A malformed line or a failed insert returns an Error whose code is
 * the line number. Rows inserted before the failure are not removed here.
 */
#include "tools/backend/SeedCatalogue.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "tools/backend/Database.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

// Strips spaces, tabs and carriage returns from both ends; text that is all blanks gives an empty
// string.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits on every '|' and trims each field, so n bars give n+1 fields: "a||b" gives three, with an
// empty middle one.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto bar = line.find('|', start);
        out.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

// The whole text must parse. Empty text, trailing characters ("12.5元") and negative values are all
// refused.
bool parseMoney(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && out >= 0;
}

// Base-10 whole numbers only under the same rules, so "3.0" and "-1" are refused.
bool parseCount(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 0;
}

// 3 gives "03" and 12 gives "12"; a count above 99 gives three digits.
std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

// Joins the parts into HTML without escaping them. A life-service goods presents spec as its
// service length, any other goods as its size. Empty words drop the advertising paragraph.
std::string SeedCatalogue::detailPage(const std::string& name, const std::string& spec,
                                      const std::string& words, bool lifeService) {
    std::string html = "<html><body><h3>" + name + " " + spec + "</h3>";
    if (!words.empty())
        html += "<p>" + words + "</p>";
    if (lifeService) {
        html += "<p>服务时长：" + spec + "</p><p>下单时选择上门日期和时段，服务人员准时上门。</p>";
    } else {
        html += "<p>规格：" + spec + "</p><p>门店现货，下单后半小时内送达。</p>";
    }
    return html + "</body></html>";
}

std::optional<Error> SeedCatalogue::load(Database& db, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::string outlet;
    bool lifeService = false;
    std::string category;  // the first-level category lines are added to
    std::string current;   // the category a goods line belongs to
    int categories = 0;    // of the shop, for numbering
    int children = 0;      // of the current first-level category
    int goodsSort = 0;
    // The error's code is the line number itself, and the same number appears in its text.
    auto fail = [&](const std::string& why) {
        return Error{"VomoBackendSeed", lineNo, "catalogue line " + std::to_string(lineNo) + ": " + why};
    };
    // Uses whichever outlet is current when it is called.
    auto addCategory = [&](const std::string& catNo, const std::string& parent, const std::string& name,
                           int sort) {
        return db.run(
            "INSERT INTO categories (catNo, outletId, parentNo, catName, sort) VALUES (?, ?, ?, ?, ?)",
            {catNo, outlet, parent, name, std::int64_t{sort}});
    };

    while (std::getline(in, line)) {
        ++lineNo;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The shop must already be in the shops table. goodsSort and category numbering restart
        // for each shop.
        if (line.rfind("shop ", 0) == 0) {
            outlet = trim(line.substr(5));
            auto shop = db.queryOne("SELECT isLifeService FROM shops WHERE outletId = ?", {outlet});
            if (!shop.is_object())
                return fail("no shop " + outlet);
            lifeService = shop["isLifeService"] == 1;
            category.clear();
            current.clear();
            categories = 0;
            goodsSort = 0;
            continue;
        }
        if (outlet.empty())
            return fail("a line before the first shop");
        if (line.rfind("category ", 0) == 0) {
            // The number is "C" + outlet + the category's two-digit count in the shop: outlet
            // S01's third category is "CS0103", and its second sub is "CS010302".
            category = "C" + outlet + twoDigits(++categories);
            current = category;
            // Goods listed before any sub line belong to the first-level category itself.
            children = 0;
            if (auto error = addCategory(category, "", trim(line.substr(9)), categories))
                return fail(error->description);
            continue;
        }
        if (line.rfind("sub ", 0) == 0) {
            if (category.empty())
                return fail("a sub-category outside a category");
            current = category + twoDigits(++children);
            if (auto error = addCategory(current, category, trim(line.substr(4)), children))
                return fail(error->description);
            continue;
        }

        // The fields are: number, name, spec, price, reference price, stock, sold, pictures,
        // advertising words, flags. The count is checked before the category, so a stray short
        // line reports its field count.
        const auto f = fields(line);
        if (f.size() != 10)
            return fail("a goods line has 10 fields, this one " + std::to_string(f.size()));
        if (current.empty())
            return fail("goods outside a category");
        const auto& number = f[0];
        double price = 0, reference = 0;
        long stock = 0, sold = 0, pictures = 0;
        // The number must be exactly six ASCII digits, because it builds the SKU, commoNo,
        // productId and picture paths.
        if (number.size() != 6 || number.find_first_not_of("0123456789") != std::string::npos)
            return fail("the goods number is six digits");
        if (f[1].empty())
            return fail("a goods without a name");
        if (!parseMoney(f[3], price))
            return fail("price \"" + f[3] + "\"");
        // "-" stores the price as the reference (market) price.
        if (f[4] == "-")
            reference = price;
        else if (!parseMoney(f[4], reference))
            return fail("reference price \"" + f[4] + "\"");
        if (!parseCount(f[5], stock) || !parseCount(f[6], sold))
            return fail("stock and sales are whole numbers");
        // Counts the extra pictures beyond the default one, from 0 to 4.
        if (!parseCount(f[7], pictures) || pictures > 4)
            return fail("pictures are 0 to 4");
        bool onShelf = true, refundable = true;
        // Flags are words separated by spaces. An empty field leaves the goods on shelf and
        // refundable, and repeated flags do no harm.
        std::istringstream flags(f[9]);
        for (std::string flag; flags >> flag;) {
            if (flag == "off")
                onShelf = false;
            else if (flag == "norefund")
                refundable = false;
            else
                return fail("unknown flag \"" + flag + "\"");
        }
        const std::string sku = "SKU" + number;
        const std::string defaultPic = "goods/" + number + ".png";
        // A goods shown only by its default picture has no image-text page either.
        const SqlValue detail =
            pictures > 0 ? SqlValue{detailPage(f[1], f[2], f[8], lifeService)} : SqlValue{nullptr};
        // The sort order counts up across all categories of the shop.
        if (auto error = db.run(
                "INSERT INTO goods (commoSkuNo, commoNo, productId, outletId, catNo, commoName, spec, "
                "description, "
                "adword, defaultPic, price, marketPrice, stock, saleNum, onShelf, refundable, isLifeService, "
                "sort) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {sku, "CN" + number, "P" + number, outlet, current, f[1], f[2], detail, f[8], defaultPic,
                 price, reference, std::int64_t{stock}, std::int64_t{sold}, std::int64_t{onShelf},
                 std::int64_t{refundable}, std::int64_t{lifeService}, std::int64_t{++goodsSort}}))
            return fail(error->description);
        // Picture paths are numbered from 1: number 000123 with 2 pictures gives
        // "goods/000123-1.png" and "goods/000123-2.png". The default "goods/000123.png" lives only
        // on the goods row. `SamplePictures` matches a goods picture by either one.
        for (long k = 1; k <= pictures; ++k) {
            if (auto error =
                    db.run("INSERT INTO goods_images (commoSkuNo, sort, path) VALUES (?, ?, ?)",
                           {sku, std::int64_t{k}, "goods/" + number + "-" + std::to_string(k) + ".png"}))
                return fail(error->description);
        }
    }
    return std::nullopt;
}

}  // namespace vomo::tools
