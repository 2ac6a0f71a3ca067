#include "platform/services/PaymentNotice.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace platform::services {

namespace {

// The sandbox keys of the three providers. Their private halves sign the notices here, as the providers'
// servers do; the back end holds the public halves.
const char* const kAlipayPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvAIBADANBgkqhkiG9w0BAQEFAASCBKYwggSiAgEAAoIBAQCShUyc4rihvgDB\n"
    "85TiAc8nlwMGL1sSN75gJ20Ry1PFEOmVVEwr0UKpAhb0lv78djAgOqNojclE4vXo\n"
    "zkBt6/E+9KkGbW/wUm8bqqden6pfZo+7gFPNd6MgTXy9N/cGDYlhQLt0+otvJDpW\n"
    "jjQ8lBOhPP5be4d+D+cQj4TEpTvlsheB5rcdEz9VWc0rHzYfGM+ParcOoVMgbrGM\n"
    "FAbu/PJwJRjAEvjozj26tP2UgF0g1IIrSPtlgDiLRS+5Oz8xv/Da8+ylUK+veQag\n"
    "6/GUNqbIPXQSM2V1MoPzj3O561HeI1MbYuJXPInTscwj7m6+1JVOJoj+Q+xKf7VQ\n"
    "7+3GxGDLAgMBAAECggEACJxb3cZ3Ok4rxjo18DhR/84gp97ll8L95bG7d7W+1RCC\n"
    "4btEBLk2FS+hwLsU/ipF9sbrbowSnYFHGWjxoWQh1+TSACYzU2jMzc/wKR/yB8xD\n"
    "uy21/xe+Vvom0An3cvwdrED9I0lMI3p6ETcnO74qDypB+odedZqipjcBAvuA8yU2\n"
    "8F4csmQ7H2ZCQDpXnkdbI17HAOQXwZiDZPtDcYCpHDTQoV9p71em/pU9E+T9tkmt\n"
    "LdaTwpJ3WSztaYPNj/I3hdIMuX0lzQVH3mtpnWm0DuocewcoD6mVzvgrgp+Wyw4C\n"
    "v2iPLv/XsTWw+ursoVimTqKmkndfcxZSv44kx0gHnQKBgQDLvobdhxAl/Z4LJRBx\n"
    "h4N6KUHdoRHDlcsE1GpxNHK5d+sW9oflbMGvzEM8bUp7htYmoDHaPaK9atCa33kq\n"
    "wDWe5+csrNEPKjpJ7f7oni46w5+fXUc88tYqGKIs3bxRwWFlUItjKVpbfOrBnfc7\n"
    "nKNYH0nhsWXmMEh2/X/HbTdRjQKBgQC4GZRa5gK7g9eykiHJs7vsboHCFi7GKlfV\n"
    "9f+h12FFX+vJE/No6WHo4G/7gLzesRC0cVmwt0EFgL+mme9W0/5XZbOdI5x86nhF\n"
    "rORTURKG5XcWVZDK5tEacQMc3cWwJGoSY11SveJEmiZxV2lSSfRgsOiamOBsGX/v\n"
    "zXJSMK+ptwKBgGF2VKFn2Iuz1IRUSJdmUbiAP+e7Avpij2lSC1D32+FoweaMK9nN\n"
    "uqFTvt4LEdQhXhPAEdjqHw0pKXzMZfPTWlMXb/ho+uCcPKHc3VF9SXQG3Dapskgv\n"
    "ic89VWbM8ybQsLx8WREoWPbmvI29+ORlO6YN4ZO6/pmsgx2YiiVl006JAoGAJtA1\n"
    "x+hAYTpNqndGqli7YQB3WO0GVX8t340qpPtcpZywgEc1hUPXAZr34QVmTGj2RaS0\n"
    "LR6llbxsK3q+zAaL0+88LAALCQcB7maiCLLJ/ii4r7vAeBartTBoYJidCiLTPic2\n"
    "0K/52U7KlhDAwrmWzR/fGmDqx7+kinE9Dfj3wAcCgYB+2KlsRjaXBYx+gosvRyok\n"
    "MldMbcntVDxT+kiHyFFzJ4RpS0nwNwxnjNR9xHqfkDDKUL5wC5lgPvrK5Uo/2Kiz\n"
    "AJrlbgmZadO655xLmWlOJLtI2Df6EuWWbnacuHO5yQvS81F9SJruohjxkpgBHWzs\n"
    "QGsEA0oJ6AZ7CL7vG0YCAg==\n"
    "-----END PRIVATE KEY-----\n";
const char* const kWechatPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvgIBADANBgkqhkiG9w0BAQEFAASCBKgwggSkAgEAAoIBAQC6wXtJvBwYbK8B\n"
    "qqTJfDVhohFbvcJ49xsaxUslUAwliL03Kkv6JrQDYAQm+GoUkWMVC22Gk97qMMX2\n"
    "dwl0J8KwZdljerTOESWclcZmIZfmpze7t4M7a1gkv5FXaOv2Or8c8C4w91DV+Whn\n"
    "yM30wFIibRryxUH5dpDf7E1Z4VlXXzPHR46LzlGjLMHRcHqslLsTzKqtPWx1cR1a\n"
    "ZxbISpR0Y7HcUz84iEARmTuxE/SG24ADmquiiy23P/biya4grCA4UhnkTKryYqlH\n"
    "jSRW/Ez1f87FETe+E9OTI8fES7gqtrjM19Hh7LCu0UmBKjsiyU1X7EHG0X3j5k/F\n"
    "FavuuasdAgMBAAECggEADziFsSoWVXHw3CnplEz97MnQsFwe5Xeo9d2ZP56ZNCtD\n"
    "gKN/MxFvH8yg31blDm1rAzloi8yxdlTTTZXAvNQgwfpgZViIM+NMisk036Nim0yK\n"
    "9k8BRcPR7ezPDli2zTKshidCcdXg+Lotut0FgX/LMehtMdbHMcBqvlVRWJSikMRF\n"
    "5q1HeEyOdAmB+DmPtbiQd3pPe/Wv7u6erjTvFrs6a+mRt2/esScq0qEgwv/dEiFR\n"
    "JMfwpI5weqP0vPY3ZTLk9Rnabimmqo+8HBA14hVHIUtCxsUbkm5aSNKtXecmY20h\n"
    "X/wqXvg1ul1YV0EK/dZpxu4HO+Hd53u3bkKHs2kNAQKBgQDmEPDWpTCe/EygF89T\n"
    "/4GGrFROM2Oet/xjKduPMWAJ0G7I/sG3JT3hGd2rj/BQkybpQh8++rAWFUiB0OXk\n"
    "S/Zo+j/o0CJ/RHaEC+fCy6LhFdMFIuQzYFaZ5KOxqPZwntoFoiQ8Y9IQ4sDgp4Cq\n"
    "ItSN5d6WUrJHbyuywQBf7G1PdQKBgQDPzrm7FZWT8w0WhdNiA3XU7etPhb6mSBHK\n"
    "UVip7A2iMshrDc3RpNbFABtBtoRjUDAmgOMSl0jk105E15htpS7nCwE3Nnoz6a+A\n"
    "DOqwCVg2hLBMiidH/7Uz+EN21HBMBiJAyfDRqvgExSSZ9ryAkPN8/Bh+X56uBRMb\n"
    "1bj9P/5gCQKBgQCdMv4c7Apo16PTz/EOSAtM5ftE48Ax9y0w5KztDqO8kPrhw5DB\n"
    "f2TkpjPcwiFGLQXtZAzNj6U5sZk1enNaprzbxgJdJbosk68XUrstUs8cVTk2zTx4\n"
    "Dl+eD6f6AKVDFoeKSdvQl7Q1bXq1Bj7YAaySuHp65E6EmOWW4mFLKdUW8QKBgFM1\n"
    "kcVJ1UUSs5DrMUMz44DJa8nB4h8vCICcpgYUUTk7YGkNc/aYLK9hZYigjs49k6o3\n"
    "PbV6AmQvmlWShqSQ2gEFtQzosXIMBowdn/OxKjNaWkWrpCL+Tw5qQIlac0Tdx+Vt\n"
    "dxJdhUZTsl48ICrS38ySHTStERrZSVeB8rrlXvQRAoGBALj/d1cvUOPlqWDfbcIW\n"
    "iiT9qOts7H1s1f5wxmDZuJNLgPez65RBLwBvVITQP5tqM0RQ8C8YtcgHbd1TCoIV\n"
    "cPGcO1O7/lfbPZ8LldJBXa64bptuYgw1kQSadj2ouE9XZmS9pd8souJOLfYV4RON\n"
    "Za56nEcgmMsxcMpvI2pwY00h\n"
    "-----END PRIVATE KEY-----\n";
const char* const kUnionPayPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQClsGfVy/Q7uLMr\n"
    "iBUYrBzXcHV7NIUqECwl6UgqsyYfGkxWGBqTgHvExWbBBcoCmIaE5hxTZIxgvmSs\n"
    "4rZBhtlanZ1b36nuFVSDPnfPcpEg0Ke9JLy9LgbnCeK5IZ3n5yrMlnHKVhkSlZfw\n"
    "PTusk2EomvAv/Amh0wiw2n/xAn890iOrJUMP2eKQzx+rXhlpToN62oGgYtym/yJ1\n"
    "hTQZ3HnW9WupJj2MYudLNEtFy/K4QG+dNHprvXj6kQgRY684cHEdUNVsJwDHZOap\n"
    "46Rmxpu3cmXYj+tvD+X6mL0sDJK0iVcYYedwWJHpPPo4aNtM+wqPDCNCx2nntFt2\n"
    "DKZG+zP/AgMBAAECggEAUNzJqFF8FmN7aezlot9oygoUA/erX855xVzXQCOjoL1U\n"
    "cRYdbkxf2zYeAmkhYGfxCs5FF7v0OMji2G9i1JML5AoVQL/lLpFRaCYmEePPiWzb\n"
    "2FckF83tR3ePI5wQ9RtgS23HBiFD5kqE1xYDWCOrYMZRH5IJX2VfkfRpSYXW9KOf\n"
    "Pu8D0yyhK3ALSV5FxheJj9OrpNhV+VVnxDK+T/znG5Mq+I8TMQr6j3o+1ZJdf/Ks\n"
    "8MnsXHLJ3JPnOFukcBwOFxDeRqZs1gRlM+Xm/YLwHmjgmHUyTIPAhCtvTjDjy6Kd\n"
    "LpmBDly9udd2cM7F9PC87Zl6l45hAkRlzHr8JlGmgQKBgQDZHQVKO53CR2X3ZRIs\n"
    "Z9iqBktZgOAVpIRsaVpxZ0IpoqU1W0saT9sxAY+9x6ddR2R5EI+STANmcKJtCN4f\n"
    "pO0kzxJN1GvHhLqd31VGxOX8NBFzKjalZt4OOZmo9b0khB/F5isnwIC6JjjjP3xS\n"
    "uuTtGYq+GD0rXBOS5E3INrupgQKBgQDDXYDVNM5Wk5bIGMIP1/pO8Pk+jcfJyy54\n"
    "KitjhY8qyVG9kV1FSsBsNk6VpnDaJMTbViSSRXjQd8Xsayqmg2i9VuSNJKuFKmdQ\n"
    "a6tYPQh9RyAj+m5l0lw3DoKlmgBBlVNzLg3qbsLgPsdGJif55VVJZs6cbbyexVc8\n"
    "Pgjl8+6dfwKBgGyPyE9gE/hLPz8/OKEfpAUQdKjieioYQ2b6HxFJcpnjC/zsE1eq\n"
    "yo1snHVm2dcYlbK7hy69941HkNA4eOkVzMZ1DFACgYoYYkACpl9moSFE39zYJM77\n"
    "6tjuEFmd1t/leQW5m6aa6UMrTZLD8eRkM4gjF28KK7v8pIT0x7fvNlMBAoGBAIPN\n"
    "Mzuj0okKLTF1sobp2M8lN6ICGQWE9CbRnFAaLQpao7DWvyweUE8xHDdOANjK8Zxg\n"
    "M3ATOny6MWdcrXuFMEZ8ttiaIrVGdEkHOqPfGTkboQ1kyNIc52WlfnKmwQF98rzE\n"
    "F1NPwl1zPRGQcGvhUnagy0cxqY0b6cyUtYAd35+VAoGAX9/AiVxpquqG9HNfZjOt\n"
    "TLrjLGHNOa4Wb5eN9RyxE+k+HGUMyd/npUZg5KhP9ElGDZddn+LZhv1xvWVtBSVC\n"
    "IQBptQWFqp6vo8FXSCMGWAPK65wFGG0qLrsCa6FVodk0FBrnv607LQnHVrvG/G69\n"
    "co68WiiGvFYSrPMufJ/Fx4E=\n"
    "-----END PRIVATE KEY-----\n";

const char* const kAlipayPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAkoVMnOK4ob4AwfOU4gHP\n"
    "J5cDBi9bEje+YCdtEctTxRDplVRMK9FCqQIW9Jb+/HYwIDqjaI3JROL16M5Abevx\n"
    "PvSpBm1v8FJvG6qnXp+qX2aPu4BTzXejIE18vTf3Bg2JYUC7dPqLbyQ6Vo40PJQT\n"
    "oTz+W3uHfg/nEI+ExKU75bIXgea3HRM/VVnNKx82HxjPj2q3DqFTIG6xjBQG7vzy\n"
    "cCUYwBL46M49urT9lIBdINSCK0j7ZYA4i0UvuTs/Mb/w2vPspVCvr3kGoOvxlDam\n"
    "yD10EjNldTKD849zuetR3iNTG2LiVzyJ07HMI+5uvtSVTiaI/kPsSn+1UO/txsRg\n"
    "ywIDAQAB\n"
    "-----END PUBLIC KEY-----\n";
const char* const kWechatPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAusF7SbwcGGyvAaqkyXw1\n"
    "YaIRW73CePcbGsVLJVAMJYi9NypL+ia0A2AEJvhqFJFjFQtthpPe6jDF9ncJdCfC\n"
    "sGXZY3q0zhElnJXGZiGX5qc3u7eDO2tYJL+RV2jr9jq/HPAuMPdQ1floZ8jN9MBS\n"
    "Im0a8sVB+XaQ3+xNWeFZV18zx0eOi85RoyzB0XB6rJS7E8yqrT1sdXEdWmcWyEqU\n"
    "dGOx3FM/OIhAEZk7sRP0htuAA5qroosttz/24smuIKwgOFIZ5Eyq8mKpR40kVvxM\n"
    "9X/OxRE3vhPTkyPHxEu4Kra4zNfR4eywrtFJgSo7IslNV+xBxtF94+ZPxRWr7rmr\n"
    "HQIDAQAB\n"
    "-----END PUBLIC KEY-----\n";
const char* const kUnionPayPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEApbBn1cv0O7izK4gVGKwc\n"
    "13B1ezSFKhAsJelIKrMmHxpMVhgak4B7xMVmwQXKApiGhOYcU2SMYL5krOK2QYbZ\n"
    "Wp2dW9+p7hVUgz53z3KRINCnvSS8vS4G5wniuSGd5+cqzJZxylYZEpWX8D07rJNh\n"
    "KJrwL/wJodMIsNp/8QJ/PdIjqyVDD9nikM8fq14ZaU6DetqBoGLcpv8idYU0Gdx5\n"
    "1vVrqSY9jGLnSzRLRcvyuEBvnTR6a714+pEIEWOvOHBxHVDVbCcAx2TmqeOkZsab\n"
    "t3Jl2I/rbw/l+pi9LAyStIlXGGHncFiR6Tz6OGjbTPsKjwwjQsdp57RbdgymRvsz\n"
    "/wIDAQAB\n"
    "-----END PUBLIC KEY-----\n";

const char* privateKey(PaymentNotice::Provider provider) {
    switch (provider) {
        case PaymentNotice::Provider::Alipay:
            return kAlipayPrivateKey;
        case PaymentNotice::Provider::Wechat:
            return kWechatPrivateKey;
        case PaymentNotice::Provider::UnionPay:
            return kUnionPayPrivateKey;
    }
    return "";
}

const char* name(PaymentNotice::Provider provider) {
    switch (provider) {
        case PaymentNotice::Provider::Alipay:
            return "Alipay";
        case PaymentNotice::Provider::Wechat:
            return "WeChat Pay";
        case PaymentNotice::Provider::UnionPay:
            return "UnionPay";
    }
    return "";
}

/// The notice address of an order string is escaped inside its quotes; a broken escape gives nothing.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return {};
        out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

/// Digits that differ from notice to notice: trade numbers and nonces.
std::string digits(std::size_t count) {
    static std::mt19937_64 random{std::random_device{}()};
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char>('0' + random() % 10));
    return out;
}

std::string localTime(const char* format) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &parts);
    return buf;
}

std::string yuan(std::int64_t fen) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(fen / 100),
                  static_cast<long long>(fen % 100));
    return buf;
}

/// "17.50" as 1750 fen; nullopt for anything but a plain amount of at most two decimals.
std::optional<std::int64_t> fenOf(std::string_view text) {
    std::int64_t whole = 0, cents = 0;
    int decimals = -1;
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || decimals >= 2 || whole > 1'000'000'000)
            return std::nullopt;
        if (decimals < 0) {
            whole = whole * 10 + (c - '0');
        } else {
            cents = cents * 10 + (c - '0');
            ++decimals;
        }
    }
    if (decimals == 1)
        cents *= 10;
    return whole * 100 + cents;
}

/// The text answer each provider expects from the merchant once the notice is taken.
bool acknowledged(PaymentNotice::Provider provider, const std::string& body) {
    switch (provider) {
        case PaymentNotice::Provider::Alipay:
            return body == "success";
        case PaymentNotice::Provider::Wechat:
            return body.find("<return_code><![CDATA[SUCCESS]]></return_code>") != std::string::npos;
        case PaymentNotice::Provider::UnionPay:
            return body == "ok";
    }
    return false;
}

}  // namespace

PaymentNotice& PaymentNotice::shared() {
    static PaymentNotice notices;
    return notices;
}

PaymentNotice::PaymentNotice() = default;
PaymentNotice::~PaymentNotice() = default;

const char* PaymentNotice::publicKey(Provider provider) {
    switch (provider) {
        case Provider::Alipay:
            return kAlipayPublicKey;
        case Provider::Wechat:
            return kWechatPublicKey;
        case Provider::UnionPay:
            return kUnionPayPublicKey;
    }
    return "";
}

std::optional<PaymentNotice::Trade> PaymentNotice::fromAlipayOrder(std::string_view orderString) {
    // key="value" pairs joined by '&'; the values are quoted, the notice address escaped inside its quotes.
    Trade trade;
    std::string_view rest = orderString;
    while (!rest.empty()) {
        const auto eq = rest.find("=\"");
        if (eq == std::string_view::npos)
            break;
        const auto key = rest.substr(0, eq);
        const auto close = rest.find('"', eq + 2);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string value(rest.substr(eq + 2, close - eq - 2));
        if (key == "notify_url")
            trade.notifyUrl = percentDecode(value);
        else if (key == "out_trade_no")
            trade.orderNo = value;
        else if (key == "partner")
            trade.merchantId = value;
        else if (key == "total_fee")
            trade.amountFen = fenOf(value).value_or(-1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() == '&')
            rest.remove_prefix(1);
    }
    if (trade.notifyUrl.rfind("http", 0) != 0 || trade.orderNo.empty() || trade.amountFen < 0)
        return std::nullopt;
    return trade;
}

std::optional<PaymentNotice::Trade> PaymentNotice::fromToken(Provider provider, std::string_view token) {
    const std::string_view prefix = provider == Provider::Wechat ? "wx" : "tn";
    if (provider == Provider::Alipay || token.substr(0, 2) != prefix)
        return std::nullopt;
    const auto record = nlohmann::json::parse(foundation::Base64::decode(token.substr(2)), nullptr, false);
    if (!record.is_object())
        return std::nullopt;
    auto text = [&](const char* key) {
        return record.contains(key) && record[key].is_string() ? record[key].get<std::string>()
                                                               : std::string{};
    };
    auto fen = [&](const char* key) -> std::int64_t {
        return record.contains(key) && record[key].is_number_integer() ? record[key].get<std::int64_t>() : -1;
    };
    Trade trade;
    if (provider == Provider::Wechat) {
        trade = {text("notify_url"), text("mch_id"), text("appid"), text("out_trade_no"), fen("total_fee")};
    } else {
        trade = {text("backUrl"), text("merId"), "", text("orderId"), fen("txnAmt")};
    }
    if (trade.notifyUrl.rfind("http", 0) != 0 || trade.orderNo.empty() || trade.amountFen < 0)
        return std::nullopt;
    return trade;
}

std::string PaymentNotice::signedText(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto sorted = fields;
    std::erase_if(sorted, [](const auto& field) {
        return field.first == "sign" || field.first == "signature" || field.first == "sign_type";
    });
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [key, value] : sorted)
        text += (text.empty() ? "" : "&") + key + "=" + value;
    return text;
}

std::string PaymentNotice::sign(Provider provider, std::string_view text) {
    const char* pem = privateKey(provider);
    BIO* bio = BIO_new_mem_buf(pem, -1);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::string signature;
    std::size_t length = 0;
    if (key && context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) == 1) {
        signature.resize(length);
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1)
            signature.resize(length);
        else
            signature.clear();
    }
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return signature.empty() ? std::string{} : foundation::Base64::encode(signature);
}

std::vector<std::pair<std::string, std::string>> PaymentNotice::notice(Provider provider,
                                                                       const Trade& trade) {
    std::vector<std::pair<std::string, std::string>> fields;
    switch (provider) {
        case Provider::Alipay:
            fields = {{"notify_time", localTime("%Y-%m-%d %H:%M:%S")},
                      {"notify_type", "trade_status_sync"},
                      {"notify_id", digits(32)},
                      {"partner", trade.merchantId},
                      {"out_trade_no", trade.orderNo},
                      {"trade_no", localTime("%Y%m%d") + "2200" + digits(12)},
                      {"trade_status", "TRADE_SUCCESS"},
                      {"total_fee", yuan(trade.amountFen)},
                      {"sign_type", "RSA2"}};
            break;
        case Provider::Wechat:
            fields = {{"return_code", "SUCCESS"},
                      {"result_code", "SUCCESS"},
                      {"appid", trade.appId},
                      {"mch_id", trade.merchantId},
                      {"nonce_str", digits(32)},
                      {"out_trade_no", trade.orderNo},
                      {"transaction_id", "4200" + localTime("%Y%m%d") + digits(16)},
                      {"total_fee", std::to_string(trade.amountFen)},
                      {"trade_type", "APP"},
                      {"time_end", localTime("%Y%m%d%H%M%S")},
                      {"sign_type", "RSA"}};
            break;
        case Provider::UnionPay:
            fields = {{"version", "5.1.0"},
                      {"encoding", "UTF-8"},
                      {"txnType", "01"},
                      {"respCode", "00"},
                      {"respMsg", "成功"},
                      {"merId", trade.merchantId},
                      {"orderId", trade.orderNo},
                      {"queryId", localTime("%Y%m%d") + digits(13)},
                      {"txnAmt", std::to_string(trade.amountFen)},
                      {"txnTime", localTime("%Y%m%d%H%M%S")},
                      {"signMethod", "01"}};
            break;
    }
    fields.emplace_back(provider == Provider::UnionPay ? "signature" : "sign",
                        sign(provider, signedText(fields)));
    return fields;
}

void PaymentNotice::deliver(Provider provider, const std::optional<Trade>& trade,
                            std::function<void()> then) {
    if (!trade) {
        foundation::MainLoop::main().post(std::move(then));
        return;
    }
    auto fields = notice(provider, *trade);
    sent_.emplace_back(trade->notifyUrl, fields);
    if (!client_)
        client_ = std::make_unique<net::HttpClient>();
    net::HttpRequest request;
    request.method = "POST";
    request.url = trade->notifyUrl;
    request.form = std::move(fields);
    request.timeoutSeconds = 5;
    // One notice per connection, as a provider's server sends them.
    request.headers = {{"Connection", "close"}};
    client_->send(std::move(request), [provider, orderNo = trade->orderNo, then = std::move(then)](
                                          const net::HttpResponse& response,
                                          const std::optional<foundation::Error>& error) {
        if (error || !acknowledged(provider, response.body)) {
            foundation::logLine(std::string(name(provider)) + ": the merchant did not take the notice of " +
                                orderNo + ": " + (error ? error->description : response.body));
        }
        if (then)
            then();
    });
}

}  // namespace platform::services
