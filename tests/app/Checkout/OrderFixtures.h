#pragma once

namespace vomo::test {

/// The confirmation reply of an ordinary shop: two pay types, delivery by the shop ("4,2") or pick-up
/// ("4"), two goods (the second with a badge), a usable coupon, 30.50 to pay with a delivery fee of 8 less
/// a discount of 3.
constexpr const char* kOrdinaryOrder = R"({"code":"0","msg":"","obj":{
  "outletInfo":{"outletId":"1001","outletName":"青禾便利店","telephone":"0898-6601","fullAddress":"国贸路1号",
                "isLifeService":false},
  "supportPayType":{"title":"支付方式","data":[{"payText":"在线支付","payType":"4"},{"payText":"货到付款","payType":"2"}]},
  "supportDeliverType":{"title":"配送方式","data":[
    {"deliverType":"1","deliverText":"商家配送","usePayType":"4,2"},
    {"deliverType":"2","deliverText":"上门自提","usePayType":"4"}]},
  "orderItems":[
    {"prodNo":"P1","prodName":"椰子汁","picUrl":"goods/1.png","price":12.5,"quantity":2},
    {"prodNo":"P2","prodName":"芒果","picUrl":"goods/2.png","price":5.5,"quantity":1,"tag":{"type":"1","typeName":"秒杀"}}],
  "couponTip":{"useCoupon":true,"useCouponTip":""},
  "feeTotal":"30.50","tipInfo":"","settleState":"0","priceTotal":"30.50","discountTotal":"5",
  "deliveryFeeTotal":"8","discountDeliveryFeeTotal":"3","orderNo":"D0001","outletId":"1001","organId":"ORG1"}})";

/// The confirmation reply of a life-service shop: one pay type, four service dates (the third without
/// slots), no delivery fee.
constexpr const char* kLifeServiceOrder = R"({"code":"0","msg":"","obj":{
  "outletInfo":{"outletId":"1003","outletName":"青禾家政","isLifeService":true},
  "supportPayType":{"title":"支付方式","data":[{"payText":"在线支付","payType":"4"}]},
  "supportServiceTime":{"title":"服务时间","data":[
    {"serviceDate":"2026-05-21","serviceDateText":"05月21日","serviceTimeItem":[
      {"serviceStartTime":"09:00","serviceEndTime":"11:00","serviceTimeText":"09:00-11:00"},
      {"serviceStartTime":"14:00","serviceEndTime":"16:00","serviceTimeText":"14:00-16:00"}]},
    {"serviceDate":"2026-05-22","serviceDateText":"05月22日","serviceTimeItem":[
      {"serviceStartTime":"10:00","serviceEndTime":"12:00","serviceTimeText":"10:00-12:00"},
      {"serviceStartTime":"15:00","serviceEndTime":"17:00","serviceTimeText":"15:00-17:00"}]},
    {"serviceDate":"2026-05-23","serviceDateText":"05月23日","serviceTimeItem":[]},
    {"serviceDate":"2026-05-24","serviceDateText":"05月24日","serviceTimeItem":[
      {"serviceStartTime":"08:00","serviceEndTime":"10:00","serviceTimeText":"08:00-10:00"}]}]},
  "orderItems":[{"prodNo":"S1","prodName":"日常保洁2小时","picUrl":"goods/s1.png","price":80,"quantity":1}],
  "feeTotal":"80.00","priceTotal":"80.00","orderNo":"D0003","outletId":"1003","organId":"ORG3"}})";

}  // namespace vomo::test
