/*
 * Checks HtmlPage::parse, which turns HTML text into a title, the links, the form fields with the
 * form each lies in, the forms, and the shown text as lines, plus HtmlPage::decodeEntities on its
 * own. The pages mix tag case, quoting styles, unquoted attributes, references and unclosed tags,
 * and the parser must cope with any prefix of a page.
 */
#include "platform/ui/HtmlPage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace platform::ui {
namespace {

// Three anchors have an href; the anchor with only a name is not a link, and six form controls lie
// inside the form.
const char* kLoginPage = R"(<!DOCTYPE html><HTML><head><TITLE>
  用户登录 &lt;青禾&gt;</TITLE></head>
<body><form action="/sso/login" method=post>
<input name="mobile" type="tel" value="">
<INPUT name=password type='password'>
<input type="hidden" name="appId" value="9A3F&amp;6C">
<select name="city"><option>上海</option></select>
<textarea name="note">a &#x26; b</textarea>
<input name=remember type=checkbox value=1 />
</form>
<a href="/sso/register.html">注册</a> <a class="x" href='forget.html'><span>忘记</span>
 密码</a><a name="anchor">no link</a><a href=https://www.example.com/help>&#24110;&#21161;</a>
</body></HTML>)";

TEST(HtmlPageTest, ReadsTitleLinksAndFieldsInPageOrder) {
    auto page = HtmlPage::parse(kLoginPage);
    // The title is trimmed of its leading newline and spaces and its references are decoded.
    EXPECT_EQ(page.title, "用户登录 <青禾>");
    struct LinkCase {
        const char* text;
        const char* href;
    };
    const LinkCase links[] = {{"注册", "/sso/register.html"},
                              {"忘记 密码", "forget.html"},
                              {"帮助", "https://www.example.com/help"}};
    ASSERT_EQ(page.links.size(), std::size(links));
    for (std::size_t i = 0; i < std::size(links); ++i) {
        EXPECT_EQ(page.links[i].text, links[i].text);
        EXPECT_EQ(page.links[i].href, links[i].href);
    }
    struct FieldCase {
        const char* tag;
        const char* type;
        const char* name;
        const char* value;
    };
    const FieldCase fields[] = {
        {"input", "tel", "mobile", ""},          {"input", "password", "password", ""},
        {"input", "hidden", "appId", "9A3F&6C"}, {"select", "", "city", ""},
        {"textarea", "", "note", "a & b"},       {"input", "checkbox", "remember", "1"},
    };
    ASSERT_EQ(page.fields.size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(page.fields[i].tag, fields[i].tag) << i;
        EXPECT_EQ(page.fields[i].type, fields[i].type) << i;
        EXPECT_EQ(page.fields[i].name, fields[i].name) << i;
        EXPECT_EQ(page.fields[i].value, fields[i].value) << i;
    }
}

TEST(HtmlPageTest, ReadsFormsAndWhichFormEachFieldAndButtonIsIn) {
    auto page = HtmlPage::parse(R"(<input name="q">
<FORM method=POST action="/mobi/sso-login.do?appId=1"><input name=mobile>
<button type="submit"> 登录 </button></form>
<form action='find.html'><input name=word><button name=go value=1>找</button><input type=submit value=搜索>
</form><form><textarea name=note>x</textarea>)");
    // The third form is never closed yet still counts.
    ASSERT_EQ(page.forms.size(), 3u);
    EXPECT_EQ(page.forms[0].action, "/mobi/sso-login.do?appId=1");
    EXPECT_EQ(page.forms[0].method, "POST");
    EXPECT_EQ(page.forms[1].action, "find.html");
    EXPECT_EQ(page.forms[1].method, "GET") << "no method is GET";
    EXPECT_EQ(page.forms[2].action, "");
    struct FieldCase {
        const char* tag;
        const char* type;
        const char* name;
        const char* value;
        long form;
    };
    // An input without a type reads as text and a button without one as submit; a button with no
    // value attribute takes its trimmed text as value. Form -1 marks the field before any form.
    const FieldCase fields[] = {
        {"input", "text", "q", "", -1},      {"input", "text", "mobile", "", 0},
        {"button", "submit", "", "登录", 0}, {"input", "text", "word", "", 1},
        {"button", "submit", "go", "1", 1},  {"input", "submit", "", "搜索", 1},
        {"textarea", "", "note", "x", 2},
    };
    ASSERT_EQ(page.fields.size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(page.fields[i].tag, fields[i].tag) << i;
        EXPECT_EQ(page.fields[i].type, fields[i].type) << i;
        EXPECT_EQ(page.fields[i].name, fields[i].name) << i;
        EXPECT_EQ(page.fields[i].value, fields[i].value) << i;
        EXPECT_EQ(page.fields[i].form, fields[i].form) << i;
    }
}

TEST(HtmlPageTest, ReadsTheShownTextBlockByBlock) {
    auto page = HtmlPage::parse(R"(<!DOCTYPE html><html><head><title>登录</title><style>p {color: red}</style>
<script>var a = "<p>no</p>";</script></head><body><h1>会员登录</h1>
<p class="error">密码错误，请重新输入</p><form><label>手机号 <input name=m></label>
<select name=c><option>海口</option></select><button>登录</button></form>
<p>第一行<br>第二行 &amp; <b>加</b>粗</p><ul><li>一</li><li> </li></ul>
<p>未闭合)");
    // Script and style contents are not shown; an input inside a label adds nothing; br splits a
    // block into two lines while inline b joins its text; a whitespace-only item is dropped; the
    // unclosed last paragraph still counts. The option text does not appear.
    EXPECT_EQ(page.lines, (std::vector<std::string>{"会员登录", "密码错误，请重新输入", "手机号", "登录",
                                                    "第一行", "第二行 & 加粗", "一", "未闭合"}));
    // An unclosed script hides everything after it.
    EXPECT_TRUE(HtmlPage::parse("<script>unclosed <p>x</p>").lines.empty());
}

TEST(HtmlPageTest, DecodesReferencesAndKeepsWhatItCannotRead) {
    struct Case {
        const char* in;
        const char* out;
    };
    // 1114112 is 0x110000, one past the largest code point; it and &#0; become U+FFFD, whose UTF-8
    // bytes are EF BF BD. Unknown names, a lone & and bad hex are kept as written.
    const Case cases[] = {
        {"a&amp;b", "a&b"},     {"&#20013;&#x6587;", "中文"},   {"&unknown; &", "&unknown; &"},
        {"&#xZZ;", "&#xZZ;"},   {"&#1114112;", "\xEF\xBF\xBD"}, {"&#0;", "\xEF\xBF\xBD"},
        {"no refs", "no refs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlPage::decodeEntities(c.in), c.out) << c.in;
    }
}

TEST(HtmlPageTest, AnyPrefixOfAPageParsesWithoutHarm) {
    const std::string page = kLoginPage;
    // A fixed seed makes the random cuts the same on every run.
    std::mt19937 random(20141215);
    std::uniform_int_distribution<std::size_t> cut(0, page.size());
    for (int i = 0; i < 200; ++i) {
        // The first 40 steps cut at every length from 0 to 39, then 160 random cuts anywhere up to
        // the full size.
        const std::size_t at = i < 40 ? static_cast<std::size_t>(i) : cut(random);
        auto partial = HtmlPage::parse(page.substr(0, at));
        // A prefix can never yield more than the whole page's three links and six fields.
        EXPECT_LE(partial.links.size(), 3u);
        EXPECT_LE(partial.fields.size(), 6u);
    }
    EXPECT_EQ(HtmlPage::parse("<title>unterminated").title, "unterminated");
}

}  // namespace
}  // namespace platform::ui
