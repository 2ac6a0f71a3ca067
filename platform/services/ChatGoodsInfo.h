#pragma once

#include <string>

namespace platform::services {

/// The goods card a chat opens with: the goods id and its item parameter. The app goods type decides
/// whether the chat screen shows the card ("0": no card); the client goods type whether the shop's
/// service desk is told of the goods ("0": not told). The item parameter is for the desk alone: the
/// shopper's card shows the goods id, never it.
struct ChatGoodsInfo {
    std::string goodsId;
    std::string appGoodsInfoType = "0";
    std::string clientGoodsInfoType = "0";
    std::string itemParam;
};

}  // namespace platform::services
