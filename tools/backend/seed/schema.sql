-- The sample back end's tables. A new database runs this, then reads catalogue.txt, then runs seed.sql, all
-- in one transaction. Times are whole seconds since 1970 (UTC) on the back end's clock; money is in yuan.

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
    createdAt INTEGER,
    -- Wrong old passwords the change-password form was given in the session.
    passwordMisses INTEGER NOT NULL DEFAULT 0
);

-- The client addresses each member has signed in from: when the member's failed logins pass its ceiling,
-- only these may still try.
CREATE TABLE sign_in_addresses (
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    clientAddress TEXT NOT NULL,
    lastAt INTEGER NOT NULL,
    PRIMARY KEY (memberId, clientAddress)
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
    url TEXT,                       -- logo
    description TEXT,
    telephone TEXT,
    mobilePhone TEXT,
    xnSettingId TEXT,               -- customer-service chat setting; empty: telephone only
    fullAddress TEXT,
    businessLicenseUrl TEXT,
    cityName TEXT NOT NULL,
    latitude REAL NOT NULL,
    longitude REAL NOT NULL,
    deliveryRadius REAL NOT NULL,   -- metres
    minOrder REAL NOT NULL DEFAULT 0,       -- least goods amount the shop delivers
    sendPrice REAL NOT NULL,        -- goods amount from which delivery is free (0: always free)
    deliveryPrice REAL NOT NULL,    -- delivery fee below that amount
    reduceOver REAL NOT NULL DEFAULT 0,     -- full reduction: from this goods amount ...
    reduceBy REAL NOT NULL DEFAULT 0,       -- ... this much off (0: none)
    isLifeService INTEGER NOT NULL DEFAULT 0,
    serviceArea TEXT,               -- where a life-service shop works
    homeConfigured INTEGER NOT NULL DEFAULT 1,  -- 0: its home page is not set up yet
    closed INTEGER NOT NULL DEFAULT 0,
    sort INTEGER NOT NULL DEFAULT 0
);

-- Opening periods, local time; a shop may have several a day.
CREATE TABLE shop_hours (outletId TEXT NOT NULL REFERENCES shops(outletId), timeStart TEXT, timeOver TEXT);

CREATE TABLE shop_banners (
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    sort INTEGER NOT NULL,
    imgUrl TEXT NOT NULL,
    title TEXT
);

CREATE TABLE categories (
    catNo TEXT PRIMARY KEY,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    parentNo TEXT NOT NULL DEFAULT '',
    catName TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0
);

-- The categories of a product-category collection (the key "collection.<collectNo>.title" of settings
-- names it). Each gathers first-level categories of several shops (their catNo, space-separated) under
-- one name; an entry without a name is one the app leaves out.
CREATE TABLE collection_categories (
    collectNo TEXT NOT NULL,
    categoryNo TEXT NOT NULL,
    categoryName TEXT,
    sort INTEGER NOT NULL DEFAULT 0,
    gathers TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (collectNo, categoryNo)
);

CREATE TABLE goods (
    commoSkuNo TEXT PRIMARY KEY,
    commoNo TEXT NOT NULL,
    productId TEXT NOT NULL UNIQUE,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    catNo TEXT REFERENCES categories(catNo),
    commoName TEXT NOT NULL,
    spec TEXT NOT NULL DEFAULT '',
    description TEXT,               -- the image-text page, HTML
    adword TEXT NOT NULL DEFAULT '',
    defaultPic TEXT,
    price REAL NOT NULL,
    marketPrice REAL NOT NULL,
    stock INTEGER NOT NULL CHECK (stock >= 0),
    saleNum INTEGER NOT NULL DEFAULT 0,
    onShelf INTEGER NOT NULL DEFAULT 1,
    refundable INTEGER NOT NULL DEFAULT 1,
    isLifeService INTEGER NOT NULL DEFAULT 0,
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE goods_images (commoSkuNo TEXT NOT NULL REFERENCES goods(commoSkuNo), sort INTEGER, path TEXT);

-- Limited purchase: a lower price and a most-per-member count, within a window.
CREATE TABLE limit_offers (
    commoSkuNo TEXT PRIMARY KEY REFERENCES goods(commoSkuNo),
    price REAL NOT NULL,
    perMember INTEGER NOT NULL,
    startsAt INTEGER NOT NULL,
    endsAt INTEGER NOT NULL
);

-- Flash sales run every day in slots; a slot lasts until the next one starts.
CREATE TABLE flash_slots (
    slotNo TEXT PRIMARY KEY,
    startTime TEXT NOT NULL,        -- "10:00", local time
    title TEXT NOT NULL
);

CREATE TABLE flash_goods (
    slotNo TEXT NOT NULL REFERENCES flash_slots(slotNo),
    commoSkuNo TEXT NOT NULL REFERENCES goods(commoSkuNo),
    price REAL NOT NULL,
    perMember INTEGER NOT NULL,     -- most pieces one member may buy in one sale
    PRIMARY KEY (slotNo, commoSkuNo)
);

-- Promotions of the home page: a title and the goods it takes in.
CREATE TABLE promotions (promotionId TEXT PRIMARY KEY, title TEXT NOT NULL);
CREATE TABLE promotion_goods (
    promotionId TEXT NOT NULL REFERENCES promotions(promotionId),
    commoSkuNo TEXT NOT NULL REFERENCES goods(commoSkuNo)
);

CREATE TABLE advertisements (
    id INTEGER PRIMARY KEY,
    toWord TEXT NOT NULL,
    url TEXT,
    startsAt INTEGER NOT NULL,
    endsAt INTEGER NOT NULL
);

-- One home floor per row, as the JSON object the app reads. The flash-sale floors ("secKill", "s004") get
-- their items from the running sale; goods items get their price, picture and badge from the goods.
CREATE TABLE floors (id INTEGER PRIMARY KEY, sort INTEGER NOT NULL, body TEXT NOT NULL);

-- The floors of a channel page, as the home floors (banner carousels, child-channel grids); a relative
-- "webUrl" is completed as for the home floors.
CREATE TABLE channel_floors (
    id INTEGER PRIMARY KEY,
    channelId TEXT NOT NULL,
    sort INTEGER NOT NULL,
    body TEXT NOT NULL
);

-- The shops a channel lists (those of them serving the point), with the badge a life-service shop wears.
CREATE TABLE channel_shops (
    channelId TEXT NOT NULL,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    lifeChannelTitle TEXT NOT NULL DEFAULT ''
);

CREATE TABLE info_pages (page TEXT NOT NULL, sort INTEGER NOT NULL, text TEXT NOT NULL);

CREATE TABLE coupons (
    couponNo TEXT PRIMARY KEY,
    schemeNo TEXT NOT NULL,
    distributeNo TEXT,
    couponName TEXT NOT NULL,
    couponsType TEXT NOT NULL,
    faceValue REAL NOT NULL,
    useCondition REAL NOT NULL,     -- least amount of the goods in its scope
    outletId TEXT REFERENCES shops(outletId),   -- NULL: every shop
    catNo TEXT REFERENCES categories(catNo),    -- NULL: every category
    startsAt INTEGER NOT NULL,
    endsAt INTEGER NOT NULL,
    offered INTEGER NOT NULL DEFAULT 1,          -- shown in the nearby coupons to be taken
    leftCount INTEGER                            -- how many more can be claimed; NULL: no limit
);

-- A coupon for several named shops (its outletId is NULL): the shops that take it.
CREATE TABLE coupon_shops (
    couponNo TEXT NOT NULL REFERENCES coupons(couponNo),
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    PRIMARY KEY (couponNo, outletId)
);

-- Codes of 18 characters or more that a shopper types to activate a coupon; each grants its coupon once.
CREATE TABLE activation_codes (
    code TEXT PRIMARY KEY,
    couponNo TEXT NOT NULL REFERENCES coupons(couponNo),
    usedBy INTEGER REFERENCES members(id) ON DELETE SET NULL   -- NULL: not used yet
);

CREATE TABLE member_coupons (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    couponNo TEXT NOT NULL REFERENCES coupons(couponNo),
    state TEXT NOT NULL DEFAULT '0',  -- 0 not used, 1 used (expired is "not used" past its end)
    orderNo TEXT,                     -- the order that used it
    UNIQUE (memberId, couponNo)
);

CREATE TABLE cart_items (
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    prodNo TEXT NOT NULL REFERENCES goods(productId),
    num INTEGER NOT NULL CHECK (num > 0),
    sellType TEXT,
    picUrl TEXT,
    checked INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (memberId, prodNo)
);

-- An order is a draft from the order confirmation until it is committed. Amounts are fixed at commit.
CREATE TABLE orders (
    orderNo TEXT PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    outletId TEXT NOT NULL REFERENCES shops(outletId),
    committed INTEGER NOT NULL DEFAULT 0,
    basicState INTEGER NOT NULL DEFAULT 0,     -- 0 new, 1 done, 2 cancelled, 3 after-sales, 4 taken, 5 refunded
    paymentState INTEGER NOT NULL DEFAULT 0,   -- 0 unpaid, 1 paid, 2 partly paid, 3 refunded
    deliveryState INTEGER NOT NULL DEFAULT 0,  -- 0 waiting, 1 being prepared, 2 out for delivery
    auditState INTEGER NOT NULL DEFAULT 0,     -- after-sales: 0 awaiting review, 1 approved, 2 refused
    serviceState INTEGER NOT NULL DEFAULT 0,   -- life service: 0 not taken, 1 booked, 2 serving, 3 finished
    paymentType INTEGER NOT NULL DEFAULT 4,    -- 2 cash on delivery, 4 online
    deliveryType INTEGER NOT NULL DEFAULT 0,   -- 0 the shop delivers, 1 pick-up
    couponNo TEXT,
    couponValue REAL NOT NULL DEFAULT 0,
    reduction REAL NOT NULL DEFAULT 0,         -- the shop's full reduction
    priceTotal REAL NOT NULL DEFAULT 0,        -- goods
    deliveryFeeTotal REAL NOT NULL DEFAULT 0,  -- delivery fee before its discount
    deliveryFeeDiscount REAL NOT NULL DEFAULT 0,
    feeTotal REAL NOT NULL DEFAULT 0,          -- to pay
    paidAmount REAL NOT NULL DEFAULT 0,
    addressNo TEXT,
    contactName TEXT,
    cellphone TEXT,
    address TEXT,
    buyerMessage TEXT,
    serviceTimeText TEXT,
    cancelReason TEXT,
    payChannel TEXT,                           -- alipay, wechat, unionpay
    tradeNo TEXT,                              -- the payment provider's
    basicStateBeforeAfterSales INTEGER,
    createdAt INTEGER NOT NULL,
    committedAt INTEGER,
    paidAt INTEGER,
    takenAt INTEGER,
    shippedAt INTEGER,
    finishedAt INTEGER,
    cancelledAt INTEGER,
    dueAt INTEGER                              -- its next step on the clock; NULL none; 0 to be worked out
);

-- A member's orders, newest first; and the orders whose next step has come, without reading the others.
CREATE INDEX orders_of_member ON orders (memberId, committed, committedAt);
CREATE INDEX orders_due ON orders (dueAt);

-- Whatever changes a committed order's states or times asks for its next step to be worked out again.
CREATE TRIGGER orders_due_on_insert AFTER INSERT ON orders WHEN NEW.committed = 1 BEGIN
    UPDATE orders SET dueAt = 0 WHERE orderNo = NEW.orderNo;
END;
CREATE TRIGGER orders_due_on_update AFTER UPDATE OF committed, basicState, paymentState, deliveryState,
    auditState, serviceState, paymentType, deliveryType, committedAt, paidAt, shippedAt ON orders
    WHEN NEW.committed = 1 BEGIN
    UPDATE orders SET dueAt = 0 WHERE orderNo = NEW.orderNo;
END;

CREATE TABLE order_items (
    orderNo TEXT NOT NULL REFERENCES orders(orderNo) ON DELETE CASCADE,
    productId TEXT NOT NULL REFERENCES goods(productId),
    quantity INTEGER NOT NULL CHECK (quantity > 0),
    price REAL NOT NULL,
    offer TEXT NOT NULL DEFAULT ''             -- "flash:<sale>" or "limit" when bought at an offer price
);
CREATE INDEX order_items_of_order ON order_items (orderNo);

CREATE TABLE refunds (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    orderNo TEXT NOT NULL REFERENCES orders(orderNo),
    operateType TEXT,
    problemType TEXT,
    problemName TEXT,
    problemDescribe TEXT,
    refundAmount REAL NOT NULL DEFAULT 0,
    auditState INTEGER NOT NULL DEFAULT 0,     -- 0 awaiting review, 1 approved, 2 refused
    auditText TEXT,
    appliedAt INTEGER NOT NULL,
    auditedAt INTEGER,
    refundedAt INTEGER
);

CREATE INDEX refunds_of_member ON refunds (memberId, id);
CREATE INDEX refunds_of_order ON refunds (orderNo);
CREATE TRIGGER refunds_due_on_insert AFTER INSERT ON refunds BEGIN
    UPDATE orders SET dueAt = 0 WHERE orderNo = NEW.orderNo AND committed = 1;
END;
CREATE TRIGGER refunds_due_on_update AFTER UPDATE OF auditState, appliedAt, refundedAt ON refunds BEGIN
    UPDATE orders SET dueAt = 0 WHERE orderNo = NEW.orderNo AND committed = 1;
END;

-- Every payment notice that reached the back end, accepted or not, for a while: one whose signature is not
-- the provider's keeps only the start of its order number.
CREATE TABLE payment_notices (
    id INTEGER PRIMARY KEY,
    provider TEXT NOT NULL,
    orderNo TEXT,
    tradeNo TEXT,
    amount TEXT,
    outcome TEXT NOT NULL,
    receivedAt INTEGER NOT NULL
);
CREATE INDEX payment_notices_by_age ON payment_notices (receivedAt);
CREATE INDEX payment_notices_by_outcome ON payment_notices (outcome, receivedAt);

CREATE TABLE kefu_records (
    id INTEGER PRIMARY KEY,
    memberId INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    shopId TEXT NOT NULL,
    xnSettingId TEXT,
    createdAt INTEGER
);
CREATE INDEX kefu_records_of_member ON kefu_records (memberId, id);

-- The texts the back end "sends" to phones, kept as sent for a day; a verification code is good for one
-- use, within its time, for a few tries, by the client address that asked for it alone. Codes are rationed
-- per phone and client address, per client address, and per phone for the addresses its member has not
-- signed in from.
CREATE TABLE sms_outbox (
    id INTEGER PRIMARY KEY,
    mobile TEXT NOT NULL,
    clientAddress TEXT NOT NULL DEFAULT '',
    text TEXT NOT NULL,
    code TEXT,
    sentAt INTEGER NOT NULL,
    expiresAt INTEGER,
    tries INTEGER NOT NULL DEFAULT 0,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX sms_outbox_of_mobile ON sms_outbox (mobile, sentAt);
CREATE INDEX sms_outbox_of_client ON sms_outbox (clientAddress, sentAt);
CREATE INDEX sms_outbox_by_age ON sms_outbox (sentAt);

-- Failed logins (and wrong old passwords of the change-password form) per mobile of eleven digits and
-- client address, for the login throttle, for as long as they count.
CREATE TABLE login_failures (
    id INTEGER PRIMARY KEY,
    mobile TEXT NOT NULL,
    clientAddress TEXT NOT NULL DEFAULT '',
    failedAt INTEGER NOT NULL
);
CREATE INDEX login_failures_of_mobile ON login_failures (mobile, clientAddress, failedAt);
CREATE INDEX login_failures_by_age ON login_failures (failedAt);

-- Money a provider took for an order that can no longer be paid (cancelled or expired): to be given back.
CREATE TABLE payments_to_refund (
    id INTEGER PRIMARY KEY,
    provider TEXT NOT NULL,
    orderNo TEXT NOT NULL,
    tradeNo TEXT NOT NULL,
    amount TEXT NOT NULL,
    receivedAt INTEGER NOT NULL,
    UNIQUE (provider, tradeNo)
);
