-- The sample shop's first data besides the goods (catalogue.txt). Times are offsets from the back end's
-- clock when the database is made: clock_now() - 3 * 86400 is "three days ago". Nothing here is a fixed
-- date, so the sample looks the same whenever it is made. The amounts of the orders below are settled by
-- the back end's own rules after this file has run.

-- Members: the sample member with a history, and a new member with none. Password 123456 for both.
INSERT INTO members (id, memberNo, mobile, salt, passwordHash, cnName, loginCount) VALUES
    (1, 'M00000001', '13800138000', 'vomo-seed-1',
     'dedc8a20bf55022a5fed2249e9996dd70bb6c0e07721ee424047cb5c539442b3', '李青禾', 0),
    (2, 'M00000002', '13900139000', 'vomo-seed-2',
     '22fb8d291cb3cb120a1616533e1e2abbf55bc583a80fca1d2a5746a96432c10b', '', 0);

INSERT INTO settings (key, value) VALUES
    ('version.updateType', '0'),
    ('version.url', ''),
    ('version.updateInfo', '当前已是最新版本'),
    ('channel.CH01.title', '生活服务'),
    ('channel.CH02.title', '鲜花绿植'),
    ('channel.CH03.title', '青禾外卖'),
    ('collection.PC01.title', '精选分类'),
    ('coupon.newMember', 'CP0001');

-- The home menu's 精选分类: drinks, snacks (with 1001's sold-out 海苔脆片), dairy and bakery, and grain and
-- seasoning, each over the matching categories of the shops near 国贸中心; the fruit entry has no name.
INSERT INTO collection_categories (collectNo, categoryNo, categoryName, sort, gathers) VALUES
    ('PC01', 'PC0101', '饮料', 1, 'C100101 C100406 C200101'),
    ('PC01', 'PC0102', '休闲零食', 2, 'C100102 C100407'),
    ('PC01', 'PC0103', '乳品烘焙', 3, 'C100105 C100403 C100501'),
    ('PC01', 'PC0104', '粮油调味', 4, 'C100106 C100401 C100901'),
    ('PC01', 'PC0105', NULL, 5, 'C100201');

INSERT INTO regions (treeNo, parentNo, name, level, sort, served) VALUES
    ('460000', 'root', '海南省', 1, 1, 0),
    ('460100', '460000', '海口市', 2, 1, 1),
    ('460200', '460000', '三亚市', 2, 2, 1),
    ('460105', '460100', '秀英区', 3, 1, 0),
    ('460106', '460100', '龙华区', 3, 2, 0),
    ('460107', '460100', '琼山区', 3, 3, 0),
    ('460108', '460100', '美兰区', 3, 4, 0),
    ('460202', '460200', '海棠区', 3, 1, 0),
    ('460203', '460200', '吉阳区', 3, 2, 0),
    ('460204', '460200', '天涯区', 3, 3, 0),
    ('460205', '460200', '崖州区', 3, 4, 0);

-- Limited purchase: a price and a most-per-member count within a window. 100120's window has ended and
-- 100117's has not begun. 1001 runs more than a page of them (its list pages by nine), none of them in the
-- member's cart or on the home floors: 100111 is sold out, 100116's price stays its own (no reference
-- price to strike through). 1004 runs five: a row of three and one of two in the nearby list.
INSERT INTO limit_offers (commoSkuNo, price, perMember, startsAt, endsAt) VALUES
    ('SKU100102', 15.00, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100111', 4.90, 3, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100116', 9.90, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100121', 13.80, 1, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100122', 19.90, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100123', 6.90, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100124', 8.80, 1, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100125', 3.90, 3, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100126', 6.80, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100127', 32.00, 1, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100401', 35.90, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100404', 79.00, 1, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100422', 49.00, 1, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100423', 39.00, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100426', 15.90, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100503', 15.00, 2, clock_now() - 86400, clock_now() + 30 * 86400),
    ('SKU100120', 10.00, 2, clock_now() - 10 * 86400, clock_now() - 86400),
    ('SKU100117', 12.80, 1, clock_now() + 2 * 86400, clock_now() + 9 * 86400);

-- Flash sales, every day: 10:00 to 14:00, 14:00 to 20:00 and 20:00 to 10:00 the next morning. The morning
-- sale has more than a page of goods near 国贸中心; the evening sale's goods are all in 三亚.
INSERT INTO flash_slots (slotNo, startTime, title) VALUES
    ('S10', '10:00', '上午场'),
    ('S14', '14:00', '下午场'),
    ('S20', '20:00', '晚间场');

INSERT INTO flash_goods (slotNo, commoSkuNo, price, perMember) VALUES
    ('S10', 'SKU100105', 19.90, 2),
    ('S10', 'SKU100201', 9.90, 1),
    ('S10', 'SKU100417', 39.90, 1),
    ('S10', 'SKU100510', 15.00, 2),
    ('S10', 'SKU100205', 12.90, 1),
    ('S10', 'SKU100414', 22.90, 2),
    ('S10', 'SKU100425', 18.80, 2),
    ('S10', 'SKU100432', 42.00, 1),
    ('S10', 'SKU100437', 79.00, 1),
    ('S10', 'SKU100439', 35.00, 1),
    ('S10', 'SKU100408', 8.80, 2),
    ('S14', 'SKU100203', 5.00, 2),
    ('S14', 'SKU100412', 24.90, 1),
    ('S14', 'SKU100507', 19.90, 1),
    ('S14', 'SKU100115', 14.90, 2),
    ('S20', 'SKU200105', 15.90, 1),
    ('S20', 'SKU200107', 59.00, 1),
    ('S20', 'SKU200104', 6.90, 2);

INSERT INTO promotions (promotionId, title) VALUES
    ('PR01', '夏日鲜果节'),
    ('PR02', '本周特惠'),
    ('PR03', '烘焙甜点');

INSERT INTO promotion_goods (promotionId, commoSkuNo)
    SELECT 'PR01', commoSkuNo FROM goods WHERE outletId = '1002' AND marketPrice > price ORDER BY sort;
INSERT INTO promotion_goods (promotionId, commoSkuNo) VALUES
    ('PR02', 'SKU100101'), ('PR02', 'SKU100103'), ('PR02', 'SKU100112'), ('PR02', 'SKU100401'),
    ('PR02', 'SKU100404'), ('PR02', 'SKU100417'), ('PR02', 'SKU100420'), ('PR02', 'SKU100502'),
    ('PR02', 'SKU100606'), ('PR02', 'SKU100701'), ('PR02', 'SKU100104');
INSERT INTO promotion_goods (promotionId, commoSkuNo)
    SELECT 'PR03', commoSkuNo FROM goods WHERE outletId = '1005' AND onShelf = 1 ORDER BY sort;

INSERT INTO advertisements (id, toWord, url, startsAt, endsAt) VALUES
    (1, 'none', '', clock_now() - 86400, clock_now() + 365 * 86400);

-- Home floors. Goods items name their goods in "params"; the back end adds price, picture and badge. The
-- flash-sale floors are filled from the running sale.
INSERT INTO floors (sort, body) VALUES
    (1, '{"floorStyle":"banner","index":"1","floorCellData":[
          {"imgUrl":"banner/home-1.png","title":"夏日鲜果节","to":"promotionPage","params":{"promotionId":"PR01"}},
          {"imgUrl":"banner/home-2.png","title":"椰子汁买二送一","to":"productDetail","params":{"productId":"SKU100101"}},
          {"imgUrl":"banner/home-3.png","title":"帮助中心","to":"web","webUrl":"wap/helpcenter.html","params":{}}]}'),
    (2, '{"floorStyle":"channel","index":"2","floorCellData":[
          {"imgUrl":"channel/1.png","title":"生活服务","to":"channelPage","params":{"channelId":"CH01"},"state":"1"},
          {"imgUrl":"channel/2.png","title":"限时秒杀","to":"secKillPage","params":{}},
          {"imgUrl":"channel/3.png","title":"附近优惠券","to":"nearbyCouponPage","params":{}},
          {"imgUrl":"channel/4.png","title":"附近限购","to":"nearbyLimitBuy","params":{}},
          {"imgUrl":"channel/5.png","title":"精选分类","to":"productCategoryCollect","params":{"productCategoryCollectNo":"PC01"}},
          {"imgUrl":"channel/6.png","title":"椰子专区","to":"nearbySearch","params":{"keyword":"椰子"}},
          {"imgUrl":"channel/7.png","title":"本周特惠","to":"promotionPage","params":{"promotionId":"PR02"}},
          {"imgUrl":"channel/8.png","title":"烘焙甜点","to":"promotionPage","params":{"promotionId":"PR03"}},
          {"imgUrl":"channel/9.png","title":"鲜花绿植","to":"channelPage","params":{"channelId":"CH02"},"state":"2"},
          {"imgUrl":"channel/10.png","title":"送药上门","to":"nearbySearch","params":{"keyword":"感冒"}}]}'),
    (3, '{"floorStyle":"promotion","index":"3","floorTitle":"本周特惠","floorIcon":"floor/hot.png","to":"promotionPage",
          "params":{"promotionId":"PR02"},
          "bannerData":[{"imgUrl":"banner/home-4.png","title":"夏日鲜果节","to":"promotionPage","params":{"promotionId":"PR01"}}],
          "floorCellData":[
          {"to":"productDetail","params":{"productId":"SKU100101"}},
          {"to":"productDetail","params":{"productId":"SKU100201"}},
          {"to":"productDetail","params":{"productId":"SKU100103"}},
          {"to":"productDetail","params":{"productId":"SKU100401"}},
          {"to":"productDetail","params":{"productId":"SKU100505"}},
          {"to":"productDetail","params":{"productId":"SKU100203"}}]}'),
    (4, '{"floorStyle":"secKill","index":"4","floorCellData":[]}'),
    (5, '{"floorStyle":"s004","index":"5","floorCellData":[]}'),
    (6, '{"floorStyle":"promotion","index":"6","floorTitle":"烘焙甜点","floorIcon":"floor/bread.png","to":"promotionPage",
          "params":{"promotionId":"PR03"},"bannerData":[],
          "floorCellData":[
          {"to":"productDetail","params":{"productId":"SKU100501"}},
          {"to":"productDetail","params":{"productId":"SKU100507"}},
          {"to":"productDetail","params":{"productId":"SKU100510"}}]}'),
    (7, '{"floorStyle":"nearbyCoupon","index":"7","floorCellData":[
          {"imgUrl":"coupon/banner.png","title":"附近优惠券","to":"nearbyCouponPage","params":{}}]}');

-- 生活服务 (CH01): two banner pictures and a grid led by 青禾外卖 (a child channel of its own, CH03) with
-- every kind of target, one of them not open yet. Its shops mix life services (with their badges) and a
-- goods shop; 三亚 has none.
INSERT INTO channel_floors (channelId, sort, body) VALUES
    ('CH01', 1, '{"floorStyle":"banner","floorCellData":[
          {"imgUrl":"banner/life-1.png","title":"日常保洁","to":"productDetail","params":{"productId":"SKU100301"}},
          {"imgUrl":"banner/life-2.png","title":"到家服务指南","to":"web","webUrl":"wap/helpcenter.html","params":{}}]}'),
    ('CH01', 2, '{"floorStyle":"childChannel","floorCellData":[
          {"imgUrl":"life/1.png","title":"青禾外卖","word":"美食鲜果送到家","to":"channelPage","params":{"channelId":"CH03"},"state":"1"},
          {"imgUrl":"life/2.png","title":"烘焙甜点","word":"每日现烤","to":"promotionPage","params":{"promotionId":"PR03"},"state":"1"},
          {"imgUrl":"life/3.png","title":"上门推拿","word":"专业技师上门","to":"productDetail","params":{"productId":"SKU100801"},"state":"1"},
          {"imgUrl":"life/4.png","title":"家电维修","word":"即将开通","to":"channelPage","params":{"channelId":"CH04"},"state":"2"},
          {"imgUrl":"life/5.png","title":"服务指南","word":"预约与售后","to":"web","webUrl":"wap/helpcenter.html","params":{},"state":"1"}]}');
INSERT INTO channel_shops (channelId, outletId, lifeChannelTitle) VALUES
    ('CH01', '1003', '家政保洁'),
    ('CH01', '1008', '推拿按摩'),
    ('CH01', '1001', ''),
    ('CH02', '1007', ''),
    ('CH03', '1005', ''),
    ('CH03', '1002', ''),
    ('CH03', '1004', '');

INSERT INTO info_pages (page, sort, text) VALUES
    ('help', 1, '下单后商家将在营业时间内尽快配送，订单满起送价免配送费。'),
    ('help', 2, '如需退货退款，请在“我的”中进入“退货退款”提交申请。'),
    ('about', 1, '青禾到家：身边商家的商品，半小时送到家。'),
    ('about', 2, '客服电话 0898-66000000'),
    ('download', 1, '青禾到家：身边商家的商品，半小时送到家。下载应用，注册就送现金券。');

-- Coupons: "ts" for every shop, "dc" for one shop (and maybe one category of it).
INSERT INTO coupons (couponNo, schemeNo, distributeNo, couponName, couponsType, faceValue, useCondition, outletId,
                     catNo, startsAt, endsAt, offered) VALUES
    ('CP0001', 'SCH01', 'DS0001', '新人5元券', 'ts', 5, 20, NULL, NULL,
     clock_now() - 30 * 86400, clock_now() + 60 * 86400, 0),
    ('CP0002', 'SCH02', 'DS0002', '鲜果园满50减10', 'dc', 10, 50, '1002', NULL,
     clock_now() - 5 * 86400, clock_now() + 25 * 86400, 1),
    ('CP0003', 'SCH03', 'DS0003', '便利店3元券', 'dc', 3, 15, '1001', NULL,
     clock_now() - 5 * 86400, clock_now() + 25 * 86400, 1),
    ('CP0004', 'SCH04', 'DS0004', '便利店满100减15', 'dc', 15, 100, '1001', NULL,
     clock_now() - 5 * 86400, clock_now() + 25 * 86400, 1),
    ('CP0005', 'SCH05', 'DS0005', '超市满50减8', 'dc', 8, 50, '1004', NULL,
     clock_now() - 20 * 86400, clock_now() + 10 * 86400, 1),
    ('CP0006', 'SCH06', 'DS0006', '端午10元券', 'ts', 10, 60, NULL, NULL,
     clock_now() - 40 * 86400, clock_now() - 86400, 0),
    ('CP0007', 'SCH07', 'DS0007', '饮料酒水满30减4', 'dc', 4, 30, '1001', 'C100101',
     clock_now() - 5 * 86400, clock_now() + 25 * 86400, 1),
    ('CP0008', 'SCH08', 'DS0008', '烘焙满40减6', 'dc', 6, 40, '1005', NULL,
     clock_now() - 86400, clock_now() + 14 * 86400, 1),
    ('CP0009', 'SCH09', 'DS0009', '鲜花满199减30', 'dc', 30, 199, '1007', NULL,
     clock_now() + 86400, clock_now() + 15 * 86400, 1);

-- Nearby coupons of every kind after those: one for every shop to claim, one whose scheme is used up, one for
-- several named shops and one of 1009, whose home page is not set up (the sample member holds the last two).
INSERT INTO coupons (couponNo, schemeNo, distributeNo, couponName, couponsType, faceValue, useCondition, outletId,
                     catNo, startsAt, endsAt, offered, leftCount) VALUES
    ('CP0010', 'SCH10', 'DS0010', '到家通用6元券', 'ts', 6, 39, NULL, NULL,
     clock_now() - 2 * 86400, clock_now() + 28 * 86400, 1, 100),
    ('CP0011', 'SCH11', 'DS0011', '麦香烘焙满30减5', 'dc', 5, 30, '1005', NULL,
     clock_now() - 3 * 86400, clock_now() + 27 * 86400, 1, 0),
    ('CP0012', 'SCH12', 'DS0012', '连锁门店满80减12', 'dc', 12, 80, NULL, NULL,
     clock_now() - 3 * 86400, clock_now() + 27 * 86400, 1, NULL),
    ('CP0013', 'SCH13', 'DS0013', '椰城粮油满100减10', 'dc', 10, 100, '1009', NULL,
     clock_now() - 3 * 86400, clock_now() + 27 * 86400, 1, NULL);

-- Coupons shops do not hand out nearby: more of the sample member's (a second page of them), one an activation
-- code grants and one another code granted the member before.
INSERT INTO coupons (couponNo, schemeNo, distributeNo, couponName, couponsType, faceValue, useCondition, outletId,
                     catNo, startsAt, endsAt, offered) VALUES
    ('CP0014', 'SCH14', NULL, '鲜果园满30减5', 'dc', 5, 30, '1002', NULL,
     clock_now() - 4 * 86400, clock_now() + 26 * 86400, 0),
    ('CP0015', 'SCH15', NULL, '超市满80减10', 'dc', 10, 80, '1004', NULL,
     clock_now() - 4 * 86400, clock_now() + 26 * 86400, 0),
    ('CP0016', 'SCH16', NULL, '花店满99减15', 'dc', 15, 99, '1007', NULL,
     clock_now() - 4 * 86400, clock_now() + 26 * 86400, 0),
    ('CP0017', 'SCH17', NULL, '药房满40减5', 'dc', 5, 40, '1006', NULL,
     clock_now() - 4 * 86400, clock_now() + 26 * 86400, 0),
    ('CP0018', 'SCH18', NULL, '烘焙满60减8', 'dc', 8, 60, '1005', NULL,
     clock_now() - 4 * 86400, clock_now() + 26 * 86400, 0),
    ('CP0019', 'SCH19', NULL, '夏日饮品满20减3', 'dc', 3, 20, '1001', NULL,
     clock_now() - 2 * 86400, clock_now() + 28 * 86400, 0);

INSERT INTO activation_codes (code, couponNo, usedBy) VALUES
    ('QHDJ2026SUMMER000001', 'CP0019', NULL),
    ('QHDJ2026SPRING000001', 'CP0018', 1);

INSERT INTO info_pages (page, sort, text) VALUES
    ('couponsIntro', 1, '优惠券在有效期内下单时使用，每笔订单限用一张。'),
    ('couponsIntro', 2, '注明门店或品类的优惠券，只能用于该门店或品类的商品，且须达到其使用金额。'),
    ('couponsIntro', 3, '优惠码在“我的优惠券”中点“激活”输入，每个优惠码只能激活一次。');

INSERT INTO coupon_shops (couponNo, outletId) VALUES
    ('CP0012', '1005'),
    ('CP0012', '1006'),
    ('CP0012', '1007'),
    ('CP0012', '2001');

-- The sample member: addresses near the shops, a cart at two shops, coupons in every state, orders in every
-- state, after-sales cases in every stage and two customer-service conversations.
INSERT INTO addresses (id, memberId, province, provinceName, city, cityName, district, districtName, address, realName,
                       cellphone, isdefault, lat, lng) VALUES
    (1, 1, '460000', '海南省', '460100', '海口市', '460106', '龙华区', '国贸中心 A座1201', '李青禾', '13800138000', '1',
     20.030100, 110.341200),
    (2, 1, '460000', '海南省', '460100', '海口市', '460106', '龙华区', '金贸花园 3栋502', '李青禾', '13800138001', '0',
     20.025300, 110.330100);

-- 1001: a flash-sale goods, two plain ones, one over its purchase limit, one sold out, one taken off the shelf.
-- 1002: its checked goods stay below the shop's least order amount until 砂糖橘 is checked too.
-- 1003: a cleaning visit, booked by service date and slot.
INSERT INTO cart_items (memberId, prodNo, num, sellType, picUrl, checked) VALUES
    (1, 'P100101', 2, '1', 'goods/100101.png', 1),
    (1, 'P100105', 2, '1', 'goods/100105.png', 1),
    (1, 'P100103', 1, '1', 'goods/100103.png', 1),
    (1, 'P100102', 3, '1', 'goods/100102.png', 0),
    (1, 'P100104', 1, '1', 'goods/100104.png', 0),
    (1, 'P100119', 1, '1', 'goods/100119.png', 0),
    (1, 'P100201', 1, '1', 'goods/100201.png', 1),
    (1, 'P100213', 1, '1', 'goods/100213.png', 1),
    (1, 'P100207', 2, '1', 'goods/100207.png', 0),
    (1, 'P100301', 1, '1', 'goods/100301.png', 1);

INSERT INTO member_coupons (memberId, couponNo, state, orderNo) VALUES
    (1, 'CP0003', '0', NULL),
    (1, 'CP0001', '0', NULL),
    (1, 'CP0004', '0', NULL),
    (1, 'CP0007', '0', NULL),
    (1, 'CP0005', '1', 'SO00000009'),
    (1, 'CP0006', '0', NULL),
    (1, 'CP0008', '0', NULL),
    (1, 'CP0012', '0', NULL),
    (1, 'CP0013', '0', NULL),
    (1, 'CP0014', '0', NULL),
    (1, 'CP0015', '0', NULL),
    (1, 'CP0016', '0', NULL),
    (1, 'CP0017', '0', NULL),
    (1, 'CP0018', '0', NULL);

-- Orders. SO00000001 to SO00000012 are in progress (more than one page of ten), the others finished.
INSERT INTO orders (orderNo, memberId, outletId, committed, basicState, paymentState, deliveryState, auditState,
                    serviceState, paymentType, deliveryType, couponNo, contactName, cellphone, address, buyerMessage,
                    serviceTimeText, cancelReason, payChannel, tradeNo, createdAt, committedAt, paidAt, takenAt,
                    shippedAt, finishedAt, cancelledAt) VALUES
    -- unpaid, online: the back end cancels it 30 minutes after it was made
    ('SO00000001', 1, '1001', 1, 0, 0, 0, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, NULL, NULL, clock_now() - 300, clock_now() - 300, NULL, NULL, NULL, NULL, NULL),
    -- unpaid, cash on delivery, not taken yet
    ('SO00000002', 1, '1002', 1, 0, 0, 0, 0, 0, 2, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '请挑熟一点的',
     '', NULL, NULL, NULL, clock_now() - 30, clock_now() - 30, NULL, NULL, NULL, NULL, NULL),
    -- partly paid
    ('SO00000003', 1, '1004', 1, 0, 2, 0, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'alipay', 'AP2088000000000003', clock_now() - 2 * 3600, clock_now() - 2 * 3600, NULL, NULL, NULL, NULL, NULL),
    -- paid, taken by the shop, being prepared
    ('SO00000004', 1, '1004', 1, 4, 1, 1, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'wechat', 'WX4200000000000004', clock_now() - 200, clock_now() - 200, clock_now() - 180,
     clock_now() - 120, NULL, NULL, NULL),
    -- paid, out for delivery: the shopper can confirm receipt
    ('SO00000005', 1, '1001', 1, 4, 1, 2, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '放门口就好',
     '', NULL, 'alipay', 'AP2088000000000005', clock_now() - 3600, clock_now() - 3600, clock_now() - 3590,
     clock_now() - 3530, clock_now() - 3290, NULL, NULL),
    -- paid, to be picked up at the shop
    ('SO00000006', 1, '1005', 1, 4, 1, 1, 0, 0, 4, 1, NULL, '李青禾', '13800138000', '', '',
     '', NULL, 'alipay', 'AP2088000000000006', clock_now() - 1800, clock_now() - 1800, clock_now() - 1790,
     clock_now() - 1730, NULL, NULL, NULL),
    -- paid life service, booked for tomorrow morning
    ('SO00000007', 1, '1003', 1, 4, 1, 0, 0, 1, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '家里有宠物',
     strftime('%m月%d日', clock_now() + 86400 + 8 * 3600, 'unixepoch') || ' 09:00-12:00', NULL, 'wechat',
     'WX4200000000000007', clock_now() - 86400, clock_now() - 86400, clock_now() - 86390, clock_now() - 86330,
     NULL, NULL, NULL),
    -- paid, refund applied for a minute ago: the shop audits it after two minutes
    ('SO00000008', 1, '1002', 1, 3, 1, 2, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'alipay', 'AP2088000000000008', clock_now() - 7200, clock_now() - 7200, clock_now() - 7190,
     clock_now() - 7130, clock_now() - 6890, NULL, NULL),
    -- paid with a coupon, being prepared
    ('SO00000009', 1, '1004', 1, 4, 1, 1, 0, 0, 4, 0, 'CP0005', '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'unionpay', 'UP0000000000000009', clock_now() - 150, clock_now() - 150, clock_now() - 140,
     clock_now() - 80, NULL, NULL, NULL),
    -- paid, its goods lines lost
    ('SO00000010', 1, '1006', 1, 4, 1, 1, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'alipay', 'AP2088000000000010', clock_now() - 250, clock_now() - 250, clock_now() - 240,
     clock_now() - 180, NULL, NULL, NULL),
    -- paid flowers, out for delivery
    ('SO00000011', 1, '1007', 1, 4, 1, 2, 0, 0, 4, 0, NULL, '李青禾', '13800138001', '金贸花园 3栋502', '生日快乐',
     '', NULL, 'wechat', 'WX4200000000000011', clock_now() - 5400, clock_now() - 5400, clock_now() - 5390,
     clock_now() - 5330, clock_now() - 5090, NULL, NULL),
    -- refund approved, the money on its way back
    ('SO00000012', 1, '1005', 1, 3, 1, 2, 1, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'alipay', 'AP2088000000000012', clock_now() - 86400, clock_now() - 86400, clock_now() - 86390,
     clock_now() - 86330, clock_now() - 86090, NULL, NULL),
    -- finished, cash on delivery
    ('SO00000013', 1, '1001', 1, 1, 1, 2, 0, 0, 2, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, NULL, NULL, clock_now() - 3 * 86400, clock_now() - 3 * 86400, clock_now() - 3 * 86400 + 1200,
     clock_now() - 3 * 86400 + 60, clock_now() - 3 * 86400 + 300, clock_now() - 3 * 86400 + 1200, NULL),
    -- finished, its refund refused
    ('SO00000014', 1, '1004', 1, 1, 1, 2, 2, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'alipay', 'AP2088000000000014', clock_now() - 5 * 86400, clock_now() - 5 * 86400,
     clock_now() - 5 * 86400 + 10, clock_now() - 5 * 86400 + 70, clock_now() - 5 * 86400 + 310,
     clock_now() - 5 * 86400 + 3600, NULL),
    -- cancelled before it was paid
    ('SO00000015', 1, '1005', 1, 2, 0, 0, 0, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', '不想要了', NULL, NULL, clock_now() - 6 * 86400, clock_now() - 6 * 86400, NULL, NULL, NULL, NULL,
     clock_now() - 6 * 86400 + 600),
    -- refunded
    ('SO00000016', 1, '1002', 1, 5, 3, 2, 1, 0, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     '', NULL, 'wechat', 'WX4200000000000016', clock_now() - 8 * 86400, clock_now() - 8 * 86400,
     clock_now() - 8 * 86400 + 10, clock_now() - 8 * 86400 + 70, clock_now() - 8 * 86400 + 310,
     clock_now() - 7 * 86400, NULL),
    -- a finished life service
    ('SO00000017', 1, '1008', 1, 1, 1, 0, 0, 3, 4, 0, NULL, '李青禾', '13800138000', '国贸中心 A座1201', '',
     strftime('%m月%d日', clock_now() - 9 * 86400 + 8 * 3600, 'unixepoch') || ' 19:00-21:00', NULL, 'alipay',
     'AP2088000000000017', clock_now() - 10 * 86400, clock_now() - 10 * 86400, clock_now() - 10 * 86400 + 10,
     clock_now() - 10 * 86400 + 70, NULL, clock_now() - 9 * 86400, NULL);

UPDATE orders SET basicStateBeforeAfterSales = 4 WHERE orderNo IN ('SO00000008', 'SO00000012');

INSERT INTO order_items (orderNo, productId, quantity, price) VALUES
    ('SO00000001', 'P100107', 2, 3.50), ('SO00000001', 'P100114', 1, 7.50), ('SO00000001', 'P100115', 1, 19.90),
    ('SO00000002', 'P100207', 2, 13.90), ('SO00000002', 'P100201', 1, 15.80),
    ('SO00000003', 'P100401', 1, 35.90), ('SO00000003', 'P100407', 2, 9.80), ('SO00000003', 'P100412', 1, 32.00),
    ('SO00000004', 'P100417', 1, 49.90), ('SO00000004', 'P100420', 2, 16.90),
    ('SO00000005', 'P100101', 2, 12.50), ('SO00000005', 'P100103', 1, 9.90),
    ('SO00000006', 'P100505', 1, 168.00),
    ('SO00000007', 'P100301', 1, 88.00),
    ('SO00000008', 'P100209', 1, 59.00),
    ('SO00000009', 'P100404', 1, 79.00), ('SO00000009', 'P100414', 1, 29.90),
    ('SO00000011', 'P100701', 1, 128.00),
    ('SO00000012', 'P100510', 2, 22.00), ('SO00000012', 'P100502', 1, 15.00),
    ('SO00000013', 'P100102', 1, 18.00), ('SO00000013', 'P100113', 1, 12.00),
    ('SO00000014', 'P100413', 2, 24.80), ('SO00000014', 'P100431', 1, 26.00),
    ('SO00000015', 'P100508', 2, 16.00),
    ('SO00000016', 'P100208', 1, 35.00), ('SO00000016', 'P100210', 1, 29.90),
    ('SO00000017', 'P100801', 1, 138.00);

-- Bought at the limited-purchase price.
UPDATE order_items SET offer = 'limit' WHERE orderNo = 'SO00000003' AND productId = 'P100401';

INSERT INTO refunds (memberId, orderNo, operateType, problemType, problemName, problemDescribe, refundAmount,
                     auditState, auditText, appliedAt, auditedAt, refundedAt) VALUES
    (1, 'SO00000008', '2', '1', '商品质量问题', '车厘子有坏果', 0, 0, NULL, clock_now() - 60, NULL, NULL),
    (1, 'SO00000012', '2', '3', '不想要了', '', 0, 1, '同意退款', clock_now() - 180, clock_now() - 60, NULL),
    (1, 'SO00000014', '1', '2', '商品与描述不符', '五花肉偏瘦', 0, 2, '生鲜商品不支持退货', clock_now() - 4 * 86400,
     clock_now() - 4 * 86400 + 120, NULL),
    (1, 'SO00000016', '2', '1', '商品质量问题', '橙子磕碰', 0, 1, '同意退款', clock_now() - 7 * 86400 - 600,
     clock_now() - 7 * 86400 - 480, clock_now() - 7 * 86400);

INSERT INTO kefu_records (memberId, shopId, xnSettingId, createdAt) VALUES
    (1, '1001', 'kf_1001_1', clock_now() - 2 * 86400),
    (1, '1005', 'kf_1005_1', clock_now() - 3600);
