/*
 * Builds canned back-end reply bodies for the benchmarks. Each public method fills a JSON array or
 * object with synthetic records and passes it through one wrapper. The wrapper adds the
 * code/msg/obj envelope and frames the dump as "0(" + JSON + ")". Records are generated only from
 * their index, so the same argument always yields the same text. cities grows its list until the
 * wrapped text reaches a byte target, goods and addresses take a record count, and unwrapped
 * removes the framing that wrapped adds.
 */
#include "bench/support/ReplyPages.h"

#include <nlohmann/json.hpp>

namespace vomo::bench {

namespace {

using nlohmann::json;

// Every reply shares one envelope with code "0" around the given obj; unwrapped later strips the
// "0(" prefix and ")" suffix by position alone.
std::string wrapped(const json& obj) {
    json reply = {{"code", "0"}, {"msg", "操作成功"}, {"obj", obj}};
    return "0(" + reply.dump() + ")";
}

// Only the id-like fields, the image paths and stock (120 + i) depend on the index, so rows differ
// while keeping the same shape; prices appear both as quoted strings and as JSON numbers.
json goodsRecord(std::size_t i) {
    const std::string n = std::to_string(i);
    return {
        {"id", "G" + n},
        {"outletId", "OUT0007"},
        {"commoNo", "C10" + n},
        {"commoSkuNo", "SKU20" + n},
        {"productId", "P30" + n},
        {"prodNo", "PR40" + n},
        {"catNo", "CAT05"},
        {"commoName", "新鲜有机蔬菜礼盒 第" + n + "号"},
        {"prodName", "有机蔬菜礼盒 5 斤装"},
        {"productName", "有机蔬菜礼盒"},
        {"description", "产地直供，当日采摘当日送达，不满意可退。"},
        {"adword", "满 99 减 10"},
        {"commoAlias", "蔬菜礼盒"},
        {"commoAttrbuteType", "1"},
        {"commoAuditStatus", "2"},
        {"commoBrand", "田园"},
        {"commoDonation", "0"},
        {"commoStatus", "1"},
        {"productArea", "山东寿光"},
        {"imgUrl", "o2o_img/goods/" + n + ".jpg"},
        {"defaultPic", "o2o_img/goods/" + n + "_d.jpg"},
        {"picUrl", "o2o_img/goods/" + n + "_p.jpg"},
        {"prodPic", "o2o_img/goods/" + n + "_s.jpg"},
        {"picPath", "o2o_img/goods/" + n + "_l.jpg"},
        {"images", {"o2o_img/goods/" + n + "_1.jpg", "o2o_img/goods/" + n + "_2.jpg"}},
        {"price", 39.9},
        {"salePrice", "35.90"},
        {"currentPrice", 35.9},
        {"marketPrice", "49.00"},
        {"markerPrice", 49},
        {"costPrice", 20.5},
        {"priceTotal", "35.90"},
        {"priceTotalApp", "35.90"},
        {"activityPrice", "29.90"},
        {"quantity", 1},
        {"buyState", "1"},
        {"stock", 120 + static_cast<int>(i)},
        {"limitBuyNum", "5"},
        {"showBuyState", "1"},
        {"showBuyStateName", "立即购买"},
        {"tag", {{"tagName", "新品"}, {"tagColor", "#ff5000"}}},
        {"promotionTag", {{"name", "限时"}, {"type", 2}}},
        {"promotionTip", "下单立减 5 元"},
        {"showPromotion", "1"},
        {"words", "好评率 98%"},
        {"tip", "仅限本店"},
        {"explanation", {{"title", "说明"}, {"content", "图片仅供参考，以实物为准。"}}},
        {"secKillInfo", {{"secKillPrice", "19.90"}, {"endTime", "2024-06-01 12:00:00"}}},
        {"secKillState", "0"},
        {"timeRemain", "3600"},
        {"timeRemainName", "距结束"},
        {"isLifeService", "0"},
        {"serviceArea", "全城"},
        {"serviceContent", "上门服务"},
        {"serviceLength", "60"},
        {"serviceTimeText", "09:00-18:00"},
    };
}

// Only the first address (i == 0) is marked default; the phone ends in 1000 + i and the
// coordinates move by i / 1000, so i = 5 gives lat 36.665.
json addressRecord(std::size_t i) {
    const std::string n = std::to_string(i);
    return {
        {"province", "P37"},
        {"provinceCode", "370000"},
        {"city", "C3701"},
        {"cityCode", "370100"},
        {"address", "历下区泉城路 " + n + " 号 3 单元 502"},
        {"addressNo", "ADDR" + n},
        {"cellphone", "1380000" + std::to_string(1000 + i)},
        {"cityName", "济南市"},
        {"district", "D370102"},
        {"districtName", "历下区"},
        {"streetName", "泉城路"},
        {"isdefault", i == 0 ? "1" : "0"},
        {"memberNo", "M000123"},
        {"provinceName", "山东省"},
        {"realName", "张三" + n},
        {"addressName", "泉城广场"},
        {"name", "家"},
        {"parentNo", "370100"},
        {"sort", n},
        {"treeNo", "37-3701-370102"},
        {"status", "1"},
        {"lat", 36.66 + static_cast<double>(i) / 1000},
        {"lng", 117.02 + static_cast<double>(i) / 1000},
    };
}

}  // namespace

// Each pass re-wraps the whole list to measure it, and the loop stops at the first length reaching
// bytes, so the reply can exceed bytes by up to one entry. A bytes no larger than the empty-list
// reply gives that reply. Entry numbers come from the list's size before the push, so the first
// city is numbered 0.
std::string ReplyPages::cities(std::size_t bytes) {
    json list = json::array();
    while (wrapped(list).size() < bytes) {
        const std::string n = std::to_string(list.size());
        list.push_back({{"cityNo", "370" + n}, {"cityName", "城市" + n}, {"isOpen", "1"}});
    }
    return wrapped(list);
}

std::string ReplyPages::goods(std::size_t count) {
    json rows = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back(goodsRecord(i));
    }
    // total echoes count and hasNext is always 1, even for an empty page.
    return wrapped({{"rows", rows}, {"total", count}, {"hasNext", 1}});
}

std::string ReplyPages::addresses(std::size_t count) {
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(addressRecord(i));
    }
    return wrapped(list);
}

// Drops the first two characters and the last one without checking them, so it yields the JSON
// only for text framed the way wrapped frames it.
std::string ReplyPages::unwrapped(const std::string& reply) {
    return reply.substr(2, reply.size() - 3);
}

}  // namespace vomo::bench
