-- The mall half of the sample back end: its settings, version information and catalogue.

INSERT INTO settings (key, value) VALUES
    ('mall.appVersion', '3.2'),
    ('mall.version.versionNo', '3.2.0'),
    ('mall.version.updateInfo', '商城上线了：更多品牌好货，同一账号登录'),
    ('mall.version.forceUpdate', '0'),
    ('mall.version.downloadUrl', '');

-- The mall's catalogue: shops, commodities, and the products of each commodity, one per combination of
-- option values. A picture path is relative to the mall's picture folder, or a whole address where
-- "{host}" stands for this server as the app reached it.

CREATE TABLE mall_shops (
    shopId TEXT PRIMARY KEY,
    shopName TEXT NOT NULL,
    shopWebUrl TEXT,
    xnSettingId TEXT            -- customer-service chat setting; empty: none
);

CREATE TABLE mall_commodities (
    commoNo TEXT PRIMARY KEY,
    shopId TEXT NOT NULL REFERENCES mall_shops(shopId),
    commoName TEXT NOT NULL,
    commoTitle TEXT,
    marketPrice REAL NOT NULL,
    description TEXT,           -- the picture-and-text page, HTML
    salesVolume INTEGER NOT NULL DEFAULT 0,
    isFresh TEXT NOT NULL DEFAULT '0',
    commodityState TEXT NOT NULL DEFAULT '1'    -- 1 on sale, 0 off the shelf
);

CREATE TABLE mall_commodity_pics (
    commoNo TEXT NOT NULL REFERENCES mall_commodities(commoNo),
    sort INTEGER NOT NULL,
    path TEXT NOT NULL
);

CREATE TABLE mall_products (
    prodNo TEXT PRIMARY KEY,
    commoNo TEXT NOT NULL REFERENCES mall_commodities(commoNo),
    sort INTEGER NOT NULL,
    sellPrice REAL NOT NULL,
    marketPrice REAL NOT NULL,
    stock INTEGER NOT NULL
);

CREATE TABLE mall_product_specs (
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo),
    sort INTEGER NOT NULL,
    specName TEXT NOT NULL,
    specValue TEXT NOT NULL
);

INSERT INTO mall_shops (shopId, shopName, shopWebUrl, xnSettingId) VALUES
    ('MS01', '椰风海韵旗舰店', 'http://mall.vomo.example/shop/MS01.html', 'vm_2001_1'),
    ('MS02', '青禾生活馆', 'http://mall.vomo.example/shop/MS02.html', '');

INSERT INTO mall_commodities
    (commoNo, shopId, commoName, commoTitle, marketPrice, description, salesVolume, isFresh, commodityState)
VALUES
    ('C1001', 'MS01', '椰子印花文化衫', '纯棉透气 海岛风', 89, '<p>纯棉面料，椰子印花。</p>', 326, '0', '1'),
    ('C1002', 'MS01', '椰子壳收纳碗', '天然椰壳 手工打磨', 39, '<p>整只椰壳打磨，每只纹理不同。</p>', 158, '0', '1'),
    ('C1003', 'MS01', '椰子沙滩拖鞋', '防滑软底', 59, '<p>橡胶软底，沙滩泳池都合适。</p>', 97, '0', '1'),
    ('C1004', 'MS02', '棉麻休闲衬衫', '宽松版型', 129, '<p>棉麻混纺，越洗越软。</p>', 41, '0', '1');

INSERT INTO mall_commodity_pics (commoNo, sort, path) VALUES
    ('C1001', 1, 'goods/C1001-1.png'),
    ('C1001', 2, 'http://{host}/ecos_img/goods/C1001-2.png'),
    ('C1002', 1, 'goods/C1002-1.png'),
    ('C1003', 1, 'goods/C1003-1.png'),
    ('C1003', 2, 'goods/C1003-2.png'),
    ('C1004', 1, 'http://{host}/ecos_img/goods/C1004-1.png');

INSERT INTO mall_products (prodNo, commoNo, sort, sellPrice, marketPrice, stock) VALUES
    ('P100101', 'C1001', 1, 59, 89, 20),
    ('P100102', 'C1001', 2, 59, 89, 12),
    ('P100103', 'C1001', 3, 65, 89, 0),
    ('P100201', 'C1002', 1, 29, 39, 50),
    ('P100202', 'C1002', 2, 35, 45, 30),
    ('P100301', 'C1003', 1, 39, 59, 18),
    ('P100302', 'C1003', 2, 39, 59, 25),
    ('P100303', 'C1003', 3, 42, 59, 7),
    ('P100401', 'C1004', 1, 99, 129, 15),
    ('P100402', 'C1004', 2, 99, 129, 9);

INSERT INTO mall_product_specs (prodNo, sort, specName, specValue) VALUES
    ('P100101', 1, '颜色', '白色'), ('P100101', 2, '尺码', 'M'),
    ('P100102', 1, '颜色', '白色'), ('P100102', 2, '尺码', 'L'),
    ('P100103', 1, '颜色', '蓝色'), ('P100103', 2, '尺码', 'L'),
    ('P100201', 1, '颜色', '原木色'), ('P100201', 2, '尺码', '小号'),
    ('P100202', 1, '颜色', '原木色'), ('P100202', 2, '尺码', '大号'),
    ('P100301', 1, '颜色', '棕色'), ('P100301', 2, '尺码', '40'),
    ('P100302', 1, '颜色', '棕色'), ('P100302', 2, '尺码', '42'),
    ('P100303', 1, '颜色', '黑色'), ('P100303', 2, '尺码', '42'),
    ('P100401', 1, '颜色', '白色'), ('P100401', 2, '尺码', 'M'),
    ('P100402', 1, '颜色', '米色'), ('P100402', 2, '尺码', 'L');

-- The mall home page: its floors in order, each the floor's JSON as the app gets it (picture paths relative
-- to the mall's picture folder). The floor without cells is there to be left out by the app.
CREATE TABLE mall_home_floors (
    sort INTEGER NOT NULL,
    floor TEXT NOT NULL
);

INSERT INTO mall_home_floors (sort, floor) VALUES
    (1, '{"floorType":"banner","floorName":"顶部轮播","headType":"0","content":{"floorStyle":"tpl_i_banner_s1","floorCellData":[{"imgUrl":"home/banner-1.png","title":"椰风季","jump":{"to":"goodsDetail","params":{"prodNo":"P100101","commoNo":"C1001"}}},{"imgUrl":"home/banner-2.png","title":"青禾生活","jump":{"to":"shop","params":{"shopId":"MS02"}}}]}}'),
    (2, '{"floorType":"channel","floorName":"频道入口","headType":"0","content":{"floorStyle":"tpl_it_channel_s2","floorCellData":[{"imgUrl":"home/channel-1.png","title":"服饰","jump":{"to":"category","params":{"productCategoryNo":"CAT0101"}}},{"imgUrl":"home/channel-2.png","title":"家居","jump":{"to":"category","params":{"productCategoryNo":"CAT0201"}}},{"imgUrl":"home/channel-3.png","title":"搜索椰子","jump":{"to":"search","params":{"keyWord":"椰子"}}}]}}'),
    (3, '{"floorType":"hybrid","floorName":"海岛好物","floorNameColor":"#2a7d4f","headType":"1","moreName":"更多","moreJump":{"to":"category","params":{"productCategoryNo":"CAT0101"}},"content":{"subFloorNum":4,"subFloors":[{"floorStyle":"tpl_i_banner_s5","floorCellData":[{"imgUrl":"home/middle-1.png","title":"中部一"},{"imgUrl":"home/middle-2.png","title":"中部二"},{"imgUrl":"home/middle-3.png","title":"中部三"}]},{"floorStyle":"tpl_i_gz_s3","floorCellData":[{"imgUrl":"goods/C1002-1.png","productName":"椰子壳收纳碗","prodNo":"P100201","commoNo":"C1002","price":29,"marketPrice":39}]},{"floorStyle":"tpl_it_gzhs_s4","floorCellData":[{"imgUrl":"goods/C1003-1.png","productName":"椰子沙滩拖鞋","prodNo":"P100301","commoNo":"C1003"}]},{"floorStyle":"tpl_i_gz_s6","floorCellData":[{"imgUrl":"goods/C1001-1.png","title":"文化衫"}]}]}}'),
    (4, '{"floorType":"hybrid","floorName":"格子精选","headType":"0","content":{"subFloorNum":4,"subFloors":[{"floorStyle":"tpl_i_gz_s9","floorCellData":[{"imgUrl":"home/grid-9.png"}]},{"floorStyle":"tpl_i_gz_s7","floorCellData":[{"imgUrl":"home/grid-7.png"}]},{"floorStyle":"tpl_i_gz_s8","floorCellData":[{"imgUrl":"home/grid-8.png"}]},{"floorStyle":"tpl_i_gz_s10","floorCellData":[{"imgUrl":"home/grid-10.png"}]}]}}'),
    (5, '{"floorType":"banner","floorName":"空楼层","headType":"0","content":{"floorStyle":"tpl_i_banner_s1","floorCellData":[]}}'),
    (6, '{"floorType":"recommend","floorName":"猜你喜欢","headType":"1","content":{}}');

-- The recommended goods, a page at a time in this order.
CREATE TABLE mall_recommend (
    sort INTEGER NOT NULL,
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo)
);

INSERT INTO mall_recommend (sort, prodNo) VALUES
    (1, 'P100101'),
    (2, 'P100201'),
    (3, 'P100202');

-- The mall's categories: top categories and their sub-categories; a commodity belongs to a sub-category.
CREATE TABLE mall_categories (
    catNo TEXT PRIMARY KEY,
    parentNo TEXT,              -- empty: a top category
    sort INTEGER NOT NULL,
    catName TEXT NOT NULL
);

INSERT INTO mall_categories (catNo, parentNo, sort, catName) VALUES
    ('CAT01', '', 1, '服饰鞋包'),
    ('CAT0101', 'CAT01', 1, '上衣'),
    ('CAT0102', 'CAT01', 2, '鞋靴'),
    ('CAT02', '', 2, '家居生活'),
    ('CAT0201', 'CAT02', 1, '收纳');

CREATE TABLE mall_commodity_categories (
    commoNo TEXT NOT NULL REFERENCES mall_commodities(commoNo),
    catNo TEXT NOT NULL REFERENCES mall_categories(catNo)
);

INSERT INTO mall_commodity_categories (commoNo, catNo) VALUES
    ('C1001', 'CAT0101'),
    ('C1004', 'CAT0101'),
    ('C1003', 'CAT0102'),
    ('C1002', 'CAT0201');

-- Comments on the commodities: a score of 4 or 5 is a good comment, 3 a general one, 1 or 2 an inferior one.
CREATE TABLE mall_comments (
    commoNo TEXT NOT NULL REFERENCES mall_commodities(commoNo),
    sort INTEGER NOT NULL,
    memberName TEXT NOT NULL,
    commentScore INTEGER NOT NULL,
    commentContent TEXT NOT NULL,
    createTime TEXT NOT NULL
);

INSERT INTO mall_comments (commoNo, sort, memberName, commentScore, commentContent, createTime) VALUES
    ('C1001', 1, '椰**友', 5, '面料很舒服，印花清楚不掉色。', strftime('%Y-%m-%d %H:%M:%S', clock_now() - 2 * 86400, 'unixepoch')),
    ('C1001', 2, '海**风', 3, '尺码偏大一号，其他还行。', strftime('%Y-%m-%d %H:%M:%S', clock_now() - 5 * 86400, 'unixepoch')),
    ('C1001', 3, '阿**木', 1, '洗了一次就起球了。', strftime('%Y-%m-%d %H:%M:%S', clock_now() - 9 * 86400, 'unixepoch')),
    ('C1002', 1, '小**青', 4, '纹理很好看，装坚果正合适。', strftime('%Y-%m-%d %H:%M:%S', clock_now() - 3 * 86400, 'unixepoch'));

-- The members' mall favourites: one entry per member and product.
CREATE TABLE mall_favourites (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo),
    UNIQUE (memberId, prodNo)
);

-- Each mall shop's own page: logo, background and licence pictures (relative, or whole with "{host}"), and
-- where the shop is.
CREATE TABLE mall_shop_profiles (
    shopId TEXT PRIMARY KEY REFERENCES mall_shops(shopId),
    shopLogo TEXT,
    backgroup TEXT,
    businessLicenseUrl TEXT,
    provinceCode TEXT NOT NULL,
    locationStr TEXT NOT NULL
);

INSERT INTO mall_shop_profiles (shopId, shopLogo, backgroup, businessLicenseUrl, provinceCode, locationStr) VALUES
    ('MS01', 'shops/MS01-logo.png', 'http://{host}/ecos_img/shops/MS01-background.png', 'http://{host}/ecos_img/shops/MS01-licence.png', '460000', '海南省 三亚市'),
    ('MS02', 'http://{host}/ecos_img/shops/MS02-logo.png', 'shops/MS02-background.png', 'http://{host}/ecos_img/shops/MS02-licence.png', '460000', '海南省 海口市');

-- A shop home's banners in order (one without a picture) with their targets, as the app gets them.
CREATE TABLE mall_shop_banners (
    shopId TEXT NOT NULL REFERENCES mall_shops(shopId),
    sort INTEGER NOT NULL,
    imgUrl TEXT,                -- empty: a banner without a picture
    title TEXT NOT NULL,
    jump TEXT                   -- the target as JSON; empty: none
);

INSERT INTO mall_shop_banners (shopId, sort, imgUrl, title, jump) VALUES
    ('MS01', 1, 'shops/MS01-banner-1.png', '椰风季 全场包邮', '{"to":"goodsDetail","params":{"prodNo":"P100101","commoNo":"C1001"}}'),
    ('MS01', 2, NULL, '店铺公告：节假日照常发货', NULL),
    ('MS01', 3, 'http://{host}/ecos_img/shops/MS01-banner-3.png', '沙滩拖鞋专场', '{"to":"goodsDetail","params":{"prodNo":"P100301","commoNo":"C1003"}}'),
    ('MS02', 1, 'shops/MS02-banner-1.png', '青禾新品', NULL);

-- A shop home's goods floors: each floor's products in order.
CREATE TABLE mall_shop_floor_goods (
    shopId TEXT NOT NULL REFERENCES mall_shops(shopId),
    floorSort INTEGER NOT NULL,
    floorName TEXT NOT NULL,
    sort INTEGER NOT NULL,
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo)
);

INSERT INTO mall_shop_floor_goods (shopId, floorSort, floorName, sort, prodNo) VALUES
    ('MS01', 1, '店长推荐', 1, 'P100101'),
    ('MS01', 1, '店长推荐', 2, 'P100201'),
    ('MS01', 2, '沙滩必备', 1, 'P100301'),
    ('MS02', 1, '新品上架', 1, 'P100401');

-- Each shop's own category tree (up to three levels), and the shop's commodities in its categories.
CREATE TABLE mall_shop_categories (
    catNo TEXT PRIMARY KEY,
    shopId TEXT NOT NULL REFERENCES mall_shops(shopId),
    parentNo TEXT NOT NULL,     -- empty: a first-level category
    sort INTEGER NOT NULL,
    catName TEXT NOT NULL
);

INSERT INTO mall_shop_categories (catNo, shopId, parentNo, sort, catName) VALUES
    ('SC01', 'MS01', '', 1, '服饰'),
    ('SC0101', 'MS01', 'SC01', 1, '上装'),
    ('SC010101', 'MS01', 'SC0101', 1, 'T恤'),
    ('SC0102', 'MS01', 'SC01', 2, '鞋履'),
    ('SC010201', 'MS01', 'SC0102', 1, '拖鞋'),
    ('SC02', 'MS01', '', 2, '家居'),
    ('SC0201', 'MS01', 'SC02', 1, '收纳'),
    ('SC11', 'MS02', '', 1, '男装'),
    ('SC1101', 'MS02', 'SC11', 1, '衬衫'),
    ('SC110101', 'MS02', 'SC1101', 1, '长袖衬衫');

CREATE TABLE mall_shop_category_goods (
    catNo TEXT NOT NULL REFERENCES mall_shop_categories(catNo),
    commoNo TEXT NOT NULL REFERENCES mall_commodities(commoNo)
);

INSERT INTO mall_shop_category_goods (catNo, commoNo) VALUES
    ('SC010101', 'C1001'),
    ('SC010201', 'C1003'),
    ('SC0201', 'C1002'),
    ('SC110101', 'C1004');

-- The mall's regions and their provinces; a shop's province is in its profile.
CREATE TABLE mall_geo_regions (
    geoRegionCode TEXT PRIMARY KEY,
    sort INTEGER NOT NULL,
    geoRegionName TEXT NOT NULL
);

CREATE TABLE mall_provinces (
    provinceCode TEXT PRIMARY KEY,
    geoRegionCode TEXT NOT NULL REFERENCES mall_geo_regions(geoRegionCode),
    sort INTEGER NOT NULL,
    provinceName TEXT NOT NULL
);

INSERT INTO mall_geo_regions (geoRegionCode, sort, geoRegionName) VALUES
    ('R01', 1, '华南'),
    ('R02', 2, '华东');

INSERT INTO mall_provinces (provinceCode, geoRegionCode, sort, provinceName) VALUES
    ('460000', 'R01', 1, '海南省'),
    ('440000', 'R01', 2, '广东省'),
    ('310000', 'R02', 1, '上海市'),
    ('330000', 'R02', 2, '浙江省');
-- The members' mall address books (apart from the local-delivery addresses), one default per member.
CREATE TABLE mall_addresses (
    id INTEGER PRIMARY KEY,     -- the address number the app sends back ("addressNo")
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    realName TEXT NOT NULL,
    telephone TEXT NOT NULL DEFAULT '',
    cellphone TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    province TEXT NOT NULL, provinceName TEXT NOT NULL,
    city TEXT NOT NULL, cityName TEXT NOT NULL,
    district TEXT NOT NULL, districtName TEXT NOT NULL,
    address TEXT NOT NULL,
    zipcode TEXT NOT NULL DEFAULT '',
    isdefault TEXT NOT NULL DEFAULT '0',
    createDate TEXT NOT NULL
);

INSERT INTO mall_addresses (id, memberId, realName, telephone, cellphone, email, province, provinceName, city,
                            cityName, district, districtName, address, zipcode, isdefault, createDate) VALUES
    (1, 1, '李青禾', '', '13800138000', 'qinghe@vomo.example', '460000', '海南省', '460100', '海口市',
     '460106', '龙华区', '滨海大道88号椰风大厦12楼', '570105', '1', '2026-11-02 09:30:00'),
    (2, 1, '李青禾', '0898-66668888', '13800138000', '', '460000', '海南省', '460200', '三亚市',
     '460202', '海棠区', '海棠北路6号', '572013', '0', '2026-11-20 18:05:00');

-- The delivery choices of mall orders (what the consignee requests answer for an order number): the
-- address it goes to, "superDate" 1 (delivered to that address) or 2 (picked up), and its fees.
CREATE TABLE mall_order_deliveries (
    orderNo TEXT PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    addressId INTEGER REFERENCES mall_addresses(id) ON DELETE SET NULL,
    superDate TEXT NOT NULL,
    deliveryData TEXT NOT NULL DEFAULT '',
    deliveryTime TEXT NOT NULL DEFAULT '',
    deliveryFeeTotal TEXT NOT NULL,
    feeTotal TEXT NOT NULL
);

INSERT INTO mall_order_deliveries
    (orderNo, memberId, addressId, superDate, deliveryData, deliveryTime, deliveryFeeTotal, feeTotal) VALUES
    ('401', 1, 1, '1', '2026-12-14', '9:00-12:00', '8.00', '126.00'),
    ('402', 1, 2, '2', '2026-12-15', '14:00-18:00', '0.00', '59.00');

-- The points where mall orders can be picked up.
CREATE TABLE mall_pickup_points (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    address TEXT NOT NULL,
    phone TEXT NOT NULL,
    openHours TEXT NOT NULL
);

INSERT INTO mall_pickup_points (id, name, address, phone, openHours) VALUES
    (1, '椰风大厦自提点', '海口市龙华区滨海大道88号椰风大厦一楼', '0898-66661234', '9:00-21:00'),
    (2, '三亚海棠湾自提点', '三亚市海棠区海棠北路6号', '0898-88885678', '10:00-20:00');

-- Fresh seafood: the cart keeps it apart from the other goods (by the commodity's isFresh).
INSERT INTO mall_commodities
    (commoNo, shopId, commoName, commoTitle, marketPrice, description, salesVolume, isFresh, commodityState)
VALUES
    ('C1005', 'MS02', '深海带鱼段', '冰鲜直达 500克', 69, '<p>当日捕捞，冰鲜直达。</p>', 64, '1', '1');
INSERT INTO mall_commodity_pics (commoNo, sort, path) VALUES ('C1005', 1, 'goods/C1005-1.png');
INSERT INTO mall_products (prodNo, commoNo, sort, sellPrice, marketPrice, stock) VALUES
    ('P100501', 'C1005', 1, 49, 69, 40);
INSERT INTO mall_product_specs (prodNo, sort, specName, specValue) VALUES ('P100501', 1, '规格', '500克');

-- The members' mall carts: a line per product, ticked for checkout or not.
CREATE TABLE mall_cart_items (
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo),
    num INTEGER NOT NULL,
    buyState INTEGER NOT NULL DEFAULT 1,
    addedAt INTEGER NOT NULL,
    PRIMARY KEY (memberId, prodNo)
);

-- Mall orders, numbered from 501: a draft from buy now or confirm, waiting for payment once committed.
-- Their delivery choices and fees are in mall_order_deliveries.
CREATE TABLE mall_orders (
    orderNo INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    state TEXT NOT NULL DEFAULT 'draft',        -- draft, waitPay, paid, shipped, received, cancelled
    fromCart INTEGER NOT NULL DEFAULT 0,
    deliveryId TEXT NOT NULL DEFAULT '1',
    deliveryAddress TEXT NOT NULL DEFAULT '',   -- where a picked-up order is fetched
    channelId TEXT NOT NULL DEFAULT '',
    useInvoice TEXT NOT NULL DEFAULT '0',
    invoiceType TEXT NOT NULL DEFAULT '',
    invoiceTitleType TEXT NOT NULL DEFAULT '',
    invoiceTitle TEXT NOT NULL DEFAULT '',
    invoiceDetail TEXT NOT NULL DEFAULT '',
    couponsNo TEXT NOT NULL DEFAULT '',
    activityNo TEXT NOT NULL DEFAULT '',
    buyerMessage TEXT NOT NULL DEFAULT '',
    cancelReason TEXT NOT NULL DEFAULT '',
    createTime INTEGER NOT NULL
);

CREATE TABLE mall_order_items (
    orderNo INTEGER NOT NULL REFERENCES mall_orders(orderNo) ON DELETE CASCADE,
    prodNo TEXT NOT NULL REFERENCES mall_products(prodNo),
    num INTEGER NOT NULL,
    price REAL NOT NULL
);

-- The mall's coupons, the codes that hand one out, and the members' coupons: state 0 not used, 1 used,
-- 2 expired (menus 1, 2 and 3 of the coupon list).
CREATE TABLE mall_coupons (
    couponsNo TEXT PRIMARY KEY,
    couponsName TEXT NOT NULL,
    couponsType TEXT NOT NULL DEFAULT '1',
    faceValue REAL NOT NULL,
    lowestConsume REAL NOT NULL,
    startTime TEXT NOT NULL,
    endTime TEXT NOT NULL,
    code TEXT UNIQUE            -- an activation code; empty: handed out only
);

CREATE TABLE mall_member_coupons (
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    couponsNo TEXT NOT NULL REFERENCES mall_coupons(couponsNo),
    couponsState TEXT NOT NULL DEFAULT '0',
    PRIMARY KEY (memberId, couponsNo)
);

-- Their first and last days (included) are days in the shops' time zone, counted from the seed's moment.
INSERT INTO mall_coupons (couponsNo, couponsName, couponsType, faceValue, lowestConsume, startTime, endTime, code)
VALUES
    ('88', '满50减10', '1', 10, 50, substr(shop_time(clock_now() - 13 * 86400), 1, 10),
     substr(shop_time(clock_now() + 48 * 86400), 1, 10), NULL),
    ('89', '满200减30', '1', 30, 200, substr(shop_time(clock_now() - 13 * 86400), 1, 10),
     substr(shop_time(clock_now() + 48 * 86400), 1, 10), NULL),
    ('90', '新人5元券', '1', 5, 0, substr(shop_time(clock_now() - 74 * 86400), 1, 10),
     substr(shop_time(clock_now() - 14 * 86400), 1, 10), NULL),
    ('91', '海鲜节20元券', '1', 20, 99, substr(shop_time(clock_now() - 13 * 86400), 1, 10),
     substr(shop_time(clock_now() + 48 * 86400), 1, 10), 'VM2026');

INSERT INTO mall_member_coupons (memberId, couponsNo, couponsState) VALUES
    (1, '88', '0'),
    (1, '89', '1'),
    (1, '90', '2');

-- Full-reduction promotions an order may take: the privilege once the goods reach the threshold.
CREATE TABLE mall_activities (
    activityNo TEXT PRIMARY KEY,
    activityName TEXT NOT NULL,
    activityTypeName TEXT NOT NULL,
    threshold REAL NOT NULL,
    privilegePrice REAL NOT NULL,
    picUrl TEXT NOT NULL
);

INSERT INTO mall_activities (activityNo, activityName, activityTypeName, threshold, privilegePrice, picUrl) VALUES
    ('ACT01', '满100减15', '满减', 100, 15, 'activity/ACT01.png'),
    ('ACT02', '满300减50', '满减', 300, 50, 'activity/ACT02.png');

-- Member 1's earlier mall orders, one in each state after the commit (numbered below the first new order,
-- 501): 411 waits for payment, 412 is paid, 413 shipped with its trail, 414 received, 415 cancelled.
INSERT INTO mall_orders (orderNo, memberId, state, deliveryId, channelId, buyerMessage, cancelReason, createTime)
VALUES
    (411, 1, 'waitPay', '1', '2', '', '', 1796169600),
    (412, 1, 'paid', '1', '7', '', '', 1795996800),
    (413, 1, 'shipped', '1', '1', '周末送货', '', 1795824000),
    (414, 1, 'received', '1', '2', '', '', 1795392000),
    (415, 1, 'cancelled', '1', '7', '', '不想要了', 1795305600);

INSERT INTO mall_order_items (orderNo, prodNo, num, price) VALUES
    (411, 'P100101', 1, 59), (411, 'P100201', 2, 29),
    (412, 'P100301', 1, 39),
    (413, 'P100401', 1, 99),
    (414, 'P100202', 1, 35),
    (415, 'P100302', 2, 39);

INSERT INTO mall_order_deliveries
    (orderNo, memberId, addressId, superDate, deliveryData, deliveryTime, deliveryFeeTotal, feeTotal) VALUES
    ('411', 1, 1, '1', '2026-12-15', '9:00-12:00', '0.00', '117.00'),
    ('412', 1, 1, '1', '2026-12-13', '14:00-18:00', '8.00', '47.00'),
    ('413', 1, 1, '1', '2026-12-11', '9:00-12:00', '0.00', '99.00'),
    ('414', 1, 2, '1', '2026-12-06', '14:00-18:00', '8.00', '43.00'),
    ('415', 1, 1, '1', '2026-12-05', '9:00-12:00', '0.00', '78.00');

-- The courier's trail of a shipped order, newest step first as the mall lists it.
CREATE TABLE mall_order_express (
    orderNo INTEGER NOT NULL REFERENCES mall_orders(orderNo) ON DELETE CASCADE,
    sort INTEGER NOT NULL,
    expressContext TEXT NOT NULL,
    expressFtime TEXT NOT NULL,
    PRIMARY KEY (orderNo, sort)
);

INSERT INTO mall_order_express (orderNo, sort, expressContext, expressFtime) VALUES
    (413, 1, '【海口市】快件已到达龙华区营业点，派送员正在派送', '2026-12-11 08:40:12'),
    (413, 2, '【海口市】快件已到达海口转运中心', '2026-12-10 22:15:03'),
    (413, 3, '【三亚市】商家已发货，快件已揽收', '2026-12-10 09:02:45'),
    (414, 1, '【三亚市】快件已签收，签收人：本人', '2026-12-06 15:20:00'),
    (414, 2, '【三亚市】快件已揽收', '2026-12-05 10:00:00');

-- After-sales applications, one per order line, with the shop's review: 0 awaiting it, 1 approved, 2 refused.
-- A line takes a new application only once the shop refused its earlier one, which the new one replaces.
CREATE TABLE mall_after_sales (
    orderNo INTEGER NOT NULL REFERENCES mall_orders(orderNo) ON DELETE CASCADE,
    prodNo TEXT NOT NULL,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    problemType TEXT NOT NULL,
    afterSaleType TEXT NOT NULL,
    hasInvoice TEXT NOT NULL,
    problemDescribe TEXT NOT NULL,
    prodPic TEXT NOT NULL,
    createTime INTEGER NOT NULL,
    auditState INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (orderNo, prodNo)
);

-- The shop refused the application on 414's bowl, so it may be made again.
INSERT INTO mall_after_sales
    (orderNo, prodNo, memberId, problemType, afterSaleType, hasInvoice, problemDescribe, prodPic, createTime,
     auditState)
VALUES
    (414, 'P100202', 1, '3', '1', '0', '不想要了', '', 1795478400, 2);

-- Feedback about the app; a member's or anyone's, rationed per client address.
CREATE TABLE mall_feedback (
    id INTEGER PRIMARY KEY,
    memberId INTEGER REFERENCES members(id) ON DELETE SET NULL,
    feedbackContent TEXT NOT NULL,
    deviceType TEXT NOT NULL,
    deviceVersion TEXT NOT NULL,
    createTime INTEGER NOT NULL,
    clientAddress TEXT NOT NULL DEFAULT ''
);
CREATE INDEX mall_feedback_of_client ON mall_feedback (clientAddress, createTime);
