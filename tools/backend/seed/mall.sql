-- The mall half of the sample back end: its settings and version information.

INSERT INTO settings (key, value) VALUES
    ('mall.appVersion', '3.2'),
    ('mall.version.versionNo', '3.2.0'),
    ('mall.version.updateInfo', '商城上线了：更多品牌好货，同一账号登录'),
    ('mall.version.forceUpdate', '0'),
    ('mall.version.downloadUrl', '');
