-- The sample back end's first data: one member, one served city with its districts, a few shops with
-- opening times and delivery prices, their categories and goods with pictures, the home floors, an
-- advertisement and coupons. Run once, in one transaction, when the database file is new.
-- The member signs in with mobile 13800138000 and password 123456.

CREATE TABLE members (
    id INTEGER PRIMARY KEY,
    memberNo TEXT,
    mobile TEXT NOT NULL UNIQUE,
    salt TEXT NOT NULL,
    passwordHash TEXT NOT NULL,
    cnName TEXT,
    loginCount INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE sessions (
    token TEXT PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    created TEXT
);

CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);

-- level 1 province, 2 city, 3 district; served cities have shops.
CREATE TABLE regions (
    treeNo TEXT PRIMARY KEY,
    parentNo TEXT,
    name TEXT NOT NULL,
    level INTEGER NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0,
    served INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE addresses (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    province TEXT, provinceName TEXT,
    city TEXT, cityName TEXT,
    district TEXT, districtName TEXT,
    address TEXT NOT NULL,
    realName TEXT NOT NULL,
    cellphone TEXT NOT NULL,
    isdefault TEXT NOT NULL DEFAULT '0',
    lat REAL NOT NULL,
    lng REAL NOT NULL
);

CREATE TABLE shops (
    outletId TEXT PRIMARY KEY,
    organId TEXT,
    outletName TEXT NOT NULL,
    url TEXT,
    description TEXT,
    telephone TEXT,
    mobilePhone TEXT,
    xnSettingId TEXT,
    fullAddress TEXT,
    businessLicenseUrl TEXT,
    cityName TEXT NOT NULL,
    latitude REAL NOT NULL,
    longitude REAL NOT NULL,
    deliveryRadius REAL NOT NULL,   -- metres
    sendPrice REAL NOT NULL,        -- order amount from which delivery is free
    deliveryPrice REAL NOT NULL,    -- delivery fee below that amount
    isLifeService INTEGER NOT NULL DEFAULT 0,
    closed INTEGER NOT NULL DEFAULT 0,
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE shop_hours (outletId TEXT NOT NULL REFERENCES shops(outletId), timeStart TEXT, timeOver TEXT);

CREATE TABLE categories (
    catNo TEXT PRIMARY KEY,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    parentNo TEXT,
    catName TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE goods (
    commoSkuNo TEXT PRIMARY KEY,
    commoNo TEXT NOT NULL,
    productId TEXT NOT NULL UNIQUE,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    catNo TEXT REFERENCES categories(catNo),
    commoName TEXT NOT NULL,
    description TEXT,
    adword TEXT,
    defaultPic TEXT,
    price REAL NOT NULL,
    marketPrice REAL NOT NULL,
    stock INTEGER NOT NULL,
    saleNum INTEGER NOT NULL DEFAULT 0,
    isLifeService INTEGER NOT NULL DEFAULT 0,
    limitBuyNum INTEGER NOT NULL DEFAULT 0  -- most pieces one member may have in the cart; 0 no limit
);

CREATE TABLE goods_images (commoSkuNo TEXT NOT NULL REFERENCES goods(commoSkuNo), sort INTEGER, path TEXT);

CREATE TABLE advertisements (id INTEGER PRIMARY KEY, toWord TEXT NOT NULL, url TEXT, active INTEGER NOT NULL);

-- One home floor per row, as the JSON object the app reads.
CREATE TABLE floors (id INTEGER PRIMARY KEY, sort INTEGER NOT NULL, body TEXT NOT NULL);

CREATE TABLE info_pages (page TEXT NOT NULL, sort INTEGER NOT NULL, text TEXT NOT NULL);

CREATE TABLE coupons (
    couponNo TEXT PRIMARY KEY,
    schemeNo TEXT NOT NULL,
    distributeNo TEXT,
    couponName TEXT NOT NULL,
    couponsType TEXT NOT NULL,
    faceValue REAL NOT NULL,
    useCondition REAL NOT NULL,     -- least order amount
    outletId TEXT REFERENCES shops(outletId),
    startDate TEXT,
    endDate TEXT
);

CREATE TABLE member_coupons (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    couponNo TEXT NOT NULL REFERENCES coupons(couponNo),
    state TEXT NOT NULL DEFAULT '0'  -- 0 usable, 1 used, 2 expired
);

CREATE TABLE cart_items (
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    prodNo TEXT NOT NULL,
    num INTEGER NOT NULL,
    sellType TEXT,
    picUrl TEXT,
    checked INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (memberId, prodNo)
);

-- An order is a draft from the order confirmation until it is committed.
CREATE TABLE orders (
    orderNo TEXT PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    committed INTEGER NOT NULL DEFAULT 0,
    basicState INTEGER NOT NULL DEFAULT 0,     -- 0 in progress, 1 done, 2 cancelled, 3 after-sales
    paymentState INTEGER NOT NULL DEFAULT 0,   -- 0 unpaid, 1 paid
    deliveryState INTEGER NOT NULL DEFAULT 0,
    auditState INTEGER NOT NULL DEFAULT 0,
    serviceState INTEGER NOT NULL DEFAULT 0,
    paymentType INTEGER NOT NULL DEFAULT 4,    -- 2 cash on delivery, 4 online
    deliveryType INTEGER NOT NULL DEFAULT 0,   -- 0 the shop delivers, 1 pick-up
    couponNo TEXT,
    couponValue REAL NOT NULL DEFAULT 0,
    priceTotal REAL NOT NULL DEFAULT 0,
    deliveryFee REAL NOT NULL DEFAULT 0,
    addressNo TEXT,
    contactName TEXT,
    cellphone TEXT,
    address TEXT,
    buyerMessage TEXT,
    serviceTimeText TEXT,
    cancelReason TEXT,
    createTime TEXT
);

CREATE TABLE order_items (
    orderNo TEXT NOT NULL REFERENCES orders(orderNo) ON DELETE CASCADE,
    productId TEXT NOT NULL,
    quantity INTEGER NOT NULL,
    price REAL NOT NULL
);

CREATE TABLE refunds (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    orderNo TEXT NOT NULL REFERENCES orders(orderNo),
    operateType TEXT,
    problemType TEXT,
    problemName TEXT,
    problemDescribe TEXT,
    refundAmount REAL NOT NULL DEFAULT 0,
    applyTime TEXT
);

CREATE TABLE kefu_records (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    shopId TEXT NOT NULL,
    xnSettingId TEXT,
    createDate TEXT
);

INSERT INTO members (id, memberNo, mobile, salt, passwordHash, cnName, loginCount) VALUES
    (1, 'M00000001', '13800138000', 'vomo-seed-1',
     'dedc8a20bf55022a5fed2249e9996dd70bb6c0e07721ee424047cb5c539442b3', '李青禾', 0);

INSERT INTO settings (key, value) VALUES
    ('version.updateType', '0'),
    ('version.url', ''),
    ('version.updateInfo', '当前已是最新版本'),
    ('promotion.PR01.title', '本周特惠'),
    ('channel.CH01.title', '生活服务'),
    ('channel.CH01.lifeService', '1'),
    ('collection.PC01.title', '精选分类');

INSERT INTO regions (treeNo, parentNo, name, level, sort, served) VALUES
    ('460000', 'root', '海南省', 1, 1, 0),
    ('460100', '460000', '海口市', 2, 1, 1),
    ('460200', '460000', '三亚市', 2, 2, 0),
    ('460105', '460100', '秀英区', 3, 1, 0),
    ('460106', '460100', '龙华区', 3, 2, 0),
    ('460107', '460100', '琼山区', 3, 3, 0),
    ('460108', '460100', '美兰区', 3, 4, 0);

INSERT INTO shops (outletId, organId, outletName, url, description, telephone, mobilePhone, xnSettingId, fullAddress,
                   businessLicenseUrl, cityName, latitude, longitude, deliveryRadius, sendPrice, deliveryPrice,
                   isLifeService, sort) VALUES
    ('1001', 'ORG01', '青禾便利店(国贸店)', 'shop/1001.png', '日用百货，半小时送达', '0898-66001001', '13900001001',
     'kf_1001_1', '海南省海口市龙华区国贸大道1号', 'licence/1001.png', '海口市', 20.030119, 110.341239, 3000, 29, 5, 0, 1),
    ('1002', 'ORG01', '鲜果园(龙华店)', 'shop/1002.png', '新鲜水果，每日到店', '0898-66001002', '13900001002',
     'kf_1002_1', '海南省海口市龙华区金贸中路8号', 'licence/1002.png', '海口市', 20.025300, 110.330100, 3000, 39, 6, 0, 2),
    ('1003', 'ORG02', '青禾家政服务中心', 'shop/1003.png', '保洁、家电清洗，预约上门', '0898-66001003', '13900001003',
     'kf_1003_1', '海南省海口市美兰区海府路20号', 'licence/1003.png', '海口市', 20.040500, 110.350800, 6000, 0, 0, 1, 3);

INSERT INTO shop_hours (outletId, timeStart, timeOver) VALUES
    ('1001', '07:00', '23:00'),
    ('1002', '08:30', '12:00'),
    ('1002', '14:00', '21:30'),
    ('1003', '08:00', '18:00');

INSERT INTO categories (catNo, outletId, parentNo, catName, sort) VALUES
    ('C1001A', '1001', '', '饮料酒水', 1),
    ('C1001B', '1001', '', '休闲零食', 2),
    ('C1002A', '1002', '', '时令水果', 1),
    ('C1003A', '1003', '', '家庭保洁', 1);

INSERT INTO goods (commoSkuNo, commoNo, productId, outletId, catNo, commoName, description, adword, defaultPic, price,
                   marketPrice, stock, saleNum, isLifeService) VALUES
    ('SKU100101', 'CN100101', 'P100101', '1001', 'C1001A', '椰子汁 1L', '海南椰子鲜榨', '买二送一', 'goods/100101.png', 12.5, 15, 40, 120, 0),
    ('SKU100102', 'CN100102', 'P100102', '1001', 'C1001A', '矿泉水 550ml*12', '整箱装', '', 'goods/100102.png', 18, 22, 25, 300, 0),
    ('SKU100103', 'CN100103', 'P100103', '1001', 'C1001B', '椰子糖 200g', '传统工艺', '新品', 'goods/100103.png', 9.9, 12, 60, 80, 0),
    ('SKU100104', 'CN100104', 'P100104', '1001', 'C1001B', '海苔脆片', '', '', 'goods/100104.png', 6.5, 8, 0, 45, 0),
    ('SKU100201', 'CN100201', 'P100201', '1002', 'C1002A', '芒果 500g', '三亚贵妃芒', '当季', 'goods/100201.png', 15.8, 19.9, 30, 210, 0),
    ('SKU100202', 'CN100202', 'P100202', '1002', 'C1002A', '菠萝蜜 1kg', '', '', 'goods/100202.png', 22, 28, 12, 66, 0),
    ('SKU100301', 'CN100301', 'P100301', '1003', 'C1003A', '日常保洁 2小时', '两名保洁员上门服务', '预约', 'goods/100301.png', 88, 120, 99, 35, 1);

UPDATE goods SET limitBuyNum = 2 WHERE commoSkuNo = 'SKU100102';
UPDATE goods SET limitBuyNum = 1 WHERE commoSkuNo = 'SKU100201';

INSERT INTO goods_images (commoSkuNo, sort, path)
    SELECT commoSkuNo, 1, defaultPic FROM goods;
INSERT INTO goods_images (commoSkuNo, sort, path)
    SELECT commoSkuNo, 2, replace(defaultPic, '.png', '-2.png') FROM goods;

INSERT INTO advertisements (id, toWord, url, active) VALUES (1, 'none', '', 1);

INSERT INTO floors (sort, body) VALUES
    (1, '{"floorStyle":"banner","index":"1","floorCellData":[
          {"imgUrl":"banner/1.png","title":"夏日鲜果节","to":"promotionPage","params":{"promotionId":"PR01"}},
          {"imgUrl":"banner/2.png","title":"椰子汁买二送一","to":"productDetail","params":{"productId":"SKU100101"}}]}'),
    (2, '{"floorStyle":"channel","index":"2","floorCellData":[
          {"imgUrl":"channel/1.png","title":"生活服务","to":"channelPage","params":{"channelId":"CH01"},"state":"1"},
          {"imgUrl":"channel/2.png","title":"限时秒杀","to":"secKillPage","params":{}},
          {"imgUrl":"channel/3.png","title":"附近优惠券","to":"nearbyCouponPage","params":{}},
          {"imgUrl":"channel/4.png","title":"附近限购","to":"nearbyLimitBuy","params":{}},
          {"imgUrl":"channel/5.png","title":"精选分类","to":"productCategoryCollect","params":{"productCategoryCollectNo":"PC01"}}]}'),
    (3, '{"floorStyle":"promotion","index":"3","floorTitle":"本周特惠","floorIcon":"floor/hot.png","to":"promotionPage",
          "params":{"promotionId":"PR01"},
          "bannerData":[{"imgUrl":"banner/3.png","title":"本周特惠","to":"promotionPage","params":{"promotionId":"PR01"}}],
          "floorCellData":[
          {"imgUrl":"goods/100101.png","title":"椰子汁 1L","price":"12.50","to":"productDetail","params":{"productId":"SKU100101"},"tag":{"type":"1","typeName":"特价"}},
          {"imgUrl":"goods/100201.png","title":"芒果 500g","price":"15.80","to":"productDetail","params":{"productId":"SKU100201"},"tag":{"type":"1","typeName":"特价"}},
          {"imgUrl":"goods/100103.png","title":"椰子糖 200g","price":"9.90","to":"productDetail","params":{"productId":"SKU100103"},"tag":{"type":"2","typeName":"新品"}}]}'),
    (4, '{"floorStyle":"nearbyCoupon","index":"4","floorCellData":[
          {"imgUrl":"coupon/banner.png","title":"附近优惠券","to":"nearbyCouponPage","params":{}}]}');

INSERT INTO info_pages (page, sort, text) VALUES
    ('help', 1, '下单后商家将在营业时间内尽快配送，订单满起送价免配送费。'),
    ('help', 2, '如需退货退款，请在“我的”中进入“退货退款”提交申请。'),
    ('about', 1, '青禾到家：身边商家的商品，半小时送到家。'),
    ('about', 2, '客服电话 0898-66000000'),
    ('download', 1, '青禾到家：身边商家的商品，半小时送到家。下载应用，注册就送现金券。');

INSERT INTO coupons (couponNo, schemeNo, distributeNo, couponName, couponsType, faceValue, useCondition, outletId,
                     startDate, endDate) VALUES
    ('CP0001', 'SCH01', 'DS0001', '新人5元券', 'ts', 5, 20, NULL, '2026-01-01', '2027-12-31'),
    ('CP0002', 'SCH02', 'DS0002', '鲜果园满50减10', 'dc', 10, 50, '1002', '2026-01-01', '2027-12-31'),
    ('CP0003', 'SCH03', 'DS0003', '便利店3元券', 'dc', 3, 15, '1001', '2026-01-01', '2027-12-31');

INSERT INTO member_coupons (memberId, couponNo, state) VALUES (1, 'CP0003', '0');
