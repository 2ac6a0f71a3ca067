-- The sample shops, their opening periods and banners. Run after schema.sql and before catalogue.txt, whose
-- goods belong to them.

-- Shops around 国贸中心 (20.0301 N, 110.3412 E), and one in 三亚. 1006 has no chat, only a telephone;
-- 1009's home page is not set up yet.
INSERT INTO shops (outletId, organId, outletName, url, description, telephone, mobilePhone, xnSettingId, fullAddress,
                   businessLicenseUrl, cityName, latitude, longitude, deliveryRadius, minOrder, sendPrice,
                   deliveryPrice, reduceOver, reduceBy, isLifeService, serviceArea, homeConfigured, sort) VALUES
    ('1001', 'ORG01', '青禾便利店(国贸店)', 'shop/1001.png', '日用百货，半小时送达', '0898-66001001', '13900001001',
     'kf_1001_1', '海南省海口市龙华区国贸大道1号', 'licence/1001.png', '海口市', 20.030119, 110.341239, 3000,
     0, 29, 5, 0, 0, 0, NULL, 1, 1),
    ('1002', 'ORG01', '鲜果园(龙华店)', 'shop/1002.png', '新鲜水果，每日到店', '0898-66001002', '13900001002',
     'kf_1002_1', '海南省海口市龙华区金贸中路8号', 'licence/1002.png', '海口市', 20.025300, 110.330100, 3000,
     20, 39, 6, 50, 5, 0, NULL, 1, 2),
    ('1003', 'ORG02', '青禾家政服务中心', 'shop/1003.png', '保洁、家电清洗，预约上门', '0898-66001003', '13900001003',
     'kf_1003_1', '海南省海口市美兰区海府路20号', 'licence/1003.png', '海口市', 20.040500, 110.350800, 6000,
     0, 0, 0, 0, 0, 1, '海口市龙华区、美兰区、秀英区', 1, 3),
    ('1004', 'ORG01', '青禾超市(金贸店)', 'shop/1004.png', '生鲜粮油、日用百货一站购齐', '0898-66001004', '13900001004',
     'kf_1004_1', '海南省海口市龙华区金贸西路12号', 'licence/1004.png', '海口市', 20.026800, 110.336500, 5000,
     0, 49, 8, 100, 10, 0, NULL, 1, 4),
    ('1005', 'ORG03', '麦香烘焙坊', 'shop/1005.png', '每日现烤面包蛋糕', '0898-66001005', '13900001005',
     'kf_1005_1', '海南省海口市龙华区玉沙路5号', 'licence/1005.png', '海口市', 20.033500, 110.345000, 3000,
     15, 30, 4, 0, 0, 0, NULL, 1, 5),
    ('1006', 'ORG04', '仁心大药房(国贸店)', 'shop/1006.png', '24小时营业，药师在线', '0898-66001006', '13900001006',
     '', '海南省海口市龙华区国贸路36号', 'licence/1006.png', '海口市', 20.031200, 110.338800, 3000,
     0, 20, 3, 0, 0, 0, NULL, 1, 6),
    ('1007', 'ORG05', '花语鲜花店', 'shop/1007.png', '鲜花绿植，同城速送', '0898-66001007', '13900001007',
     'kf_1007_1', '海南省海口市美兰区大英山西四路3号', 'licence/1007.png', '海口市', 20.021500, 110.348200, 5000,
     0, 99, 10, 200, 20, 0, NULL, 1, 7),
    ('1008', 'ORG06', '悦享上门推拿', 'shop/1008.png', '专业技师，预约上门', '0898-66001008', '13900001008',
     'kf_1008_1', '海南省海口市龙华区滨海大道80号', 'licence/1008.png', '海口市', 20.036000, 110.329000, 8000,
     0, 0, 0, 0, 0, 1, '海口市龙华区、美兰区', 1, 8),
    ('1009', 'ORG07', '椰城粮油店', 'shop/1009.png', '粮油干货批发零售', '0898-66001009', '13900001009',
     'kf_1009_1', '海南省海口市美兰区海秀东路2号', 'licence/1009.png', '海口市', 20.042000, 110.343000, 3000,
     0, 50, 5, 0, 0, 0, NULL, 0, 9),
    ('2001', 'ORG01', '青禾便利店(大东海店)', 'shop/2001.png', '海边的便利店', '0898-88002001', '13900002001',
     'kf_2001_1', '海南省三亚市吉阳区榆亚路90号', 'licence/2001.png', '三亚市', 18.224800, 109.529000, 3000,
     0, 29, 5, 0, 0, 0, NULL, 1, 10);

INSERT INTO shop_hours (outletId, timeStart, timeOver) VALUES
    ('1001', '07:00', '23:00'),
    ('1002', '08:30', '12:00'),
    ('1002', '14:00', '21:30'),
    ('1003', '08:00', '18:00'),
    ('1004', '08:00', '22:00'),
    ('1005', '07:30', '21:00'),
    ('1006', '00:00', '24:00'),
    ('1007', '09:00', '12:30'),
    ('1007', '13:30', '20:00'),
    ('1008', '10:00', '22:00'),
    ('1009', '08:00', '18:00'),
    ('2001', '07:00', '24:00');

INSERT INTO shop_banners (outletId, sort, imgUrl, title)
    SELECT outletId, 1, 'banner/shop-' || outletId || '-1.png', '本店新品' FROM shops;
INSERT INTO shop_banners (outletId, sort, imgUrl, title)
    SELECT outletId, 2, 'banner/shop-' || outletId || '-2.png', '会员专享' FROM shops;
INSERT INTO shop_banners (outletId, sort, imgUrl, title) VALUES ('1004', 3, 'banner/shop-1004-3.png', '周末特价');
