#include <gtest/gtest.h>

#include <QTimeZone>

#include "kits/SignatureV4.h"

namespace {
// The worked examples of the storage service's Signature Version 4 documentation.
const char kKeyId[] = "AKIAIOSFODNN7EXAMPLE";
const char kSecret[] = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
const QDateTime kTime(QDate(2013, 5, 24), QTime(0, 0), QTimeZone::utc());
const QByteArray kEmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
}  // namespace

TEST(ObjectStorageSignature, MatchesThePublishedExamples) {
    const SignatureV4 signer(kKeyId, kSecret, "us-east-1");

    const SignatureV4::Request get{"GET",
                                   "/test.txt",
                                   {},
                                   {{"Host", "examplebucket.s3.amazonaws.com"},
                                    {"Range", "bytes=0-9"},
                                    {"x-amz-content-sha256", kEmptyHash},
                                    {"x-amz-date", "20130524T000000Z"}},
                                   kEmptyHash};
    EXPECT_EQ(SignatureV4::payloadHash(""), kEmptyHash);
    EXPECT_EQ(signer.signature(get, kTime),
              "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41");
    EXPECT_EQ(signer.authorization(get, kTime),
              "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/"
              "aws4_request, SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, "
              "Signature=f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41");

    const QByteArray body = "Welcome to Amazon S3.";
    const SignatureV4::Request put{"PUT",
                                   SignatureV4::encodePath("/test$file.text"),
                                   {},
                                   {{"Date", "Fri, 24 May 2013 00:00:00 GMT"},
                                    {"Host", "examplebucket.s3.amazonaws.com"},
                                    {"x-amz-date", "20130524T000000Z"},
                                    {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                                    {"x-amz-content-sha256", SignatureV4::payloadHash(body)}},
                                   SignatureV4::payloadHash(body)};
    EXPECT_EQ(put.path, "/test%24file.text");
    EXPECT_EQ(SignatureV4::payloadHash(body),
              "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072");
    EXPECT_EQ(signer.signature(put, kTime),
              "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd");
}

TEST(ObjectStorageSignature, EncodesEverythingButUnreservedAndSlash) {
    EXPECT_EQ(SignatureV4::encodePath("/tk-image/upload/a b~c_d.e/报"),
              "/tk-image/upload/a%20b~c_d.e/%E6%8A%A5");
    EXPECT_EQ(SignatureV4::encodePath("/a+b=c&d%"), "/a%2Bb%3Dc%26d%25");
    EXPECT_EQ(SignatureV4::amzDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc())),
              "20240102T030405Z");
}

namespace {
// Cases of the published Signature Version 4 test suite (credential AKIDEXAMPLE, region
// us-east-1, service "service", 2015-08-30 12:36:00 UTC): the request as sent, with its
// canonical path and query, and the signature the suite gives.
struct SuiteCase {
    const char* name;
    QByteArray method;
    QByteArray path;
    QByteArray query;
    SignatureV4::Headers extraHeaders;  // besides Host and X-Amz-Date
    QByteArray body;
    QByteArray signature;
    QByteArray signedHeaders;
};
}  // namespace

TEST(ObjectStorageSignature, MatchesThePublishedTestSuite) {
    const QDateTime time(QDate(2015, 8, 30), QTime(12, 36), QTimeZone::utc());
    const SignatureV4 signer("AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "us-east-1",
                             "service");
    const QByteArray unreserved =
        "-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const SuiteCase cases[] = {
        {"get-vanilla",
         "GET",
         "/",
         "",
         {},
         "",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31",
         "host;x-amz-date"},
        {"get-header-key-duplicate",
         "GET",
         "/",
         "",
         {{"My-Header1", "value2"}, {"My-Header1", "value2"}, {"My-Header1", "value1"}},
         "",
         "c9d5ea9f3f72853aea855b47ea873832890dbdd183b4468f858259531a5138ea",
         "host;my-header1;x-amz-date"},
        {"get-header-value-order",
         "GET",
         "/",
         "",
         {{"My-Header1", "value4"},
          {"My-Header1", "value1"},
          {"My-Header1", "value3"},
          {"My-Header1", "value2"}},
         "",
         "08c7e5a9acfcfeb3ab6b2185e75ce8b1deb5e634ec47601a50643f830c755c01",
         "host;my-header1;x-amz-date"},
        {"get-header-value-trim",
         "GET",
         "/",
         "",
         {{"My-Header1", " value1"}, {"My-Header2", " \"a   b   c\""}},
         "",
         "acc3ed3afb60bb290fc8d2dd0098b9911fcaa05412b367055dee359757a9c736",
         "host;my-header1;my-header2;x-amz-date"},
        {"get-utf8",
         "GET",
         SignatureV4::encodePath(QString::fromUtf8("/\xE1\x88\xB4")),
         "",
         {},
         "",
         "8318018e0b0f223aa2bbf98705b62bb787dc9c0e678f255a891fd03141be5d85",
         "host;x-amz-date"},
        {"get-vanilla-empty-query-key",
         "GET",
         "/",
         "Param1=value1",
         {},
         "",
         "a67d582fa61cc504c4bae71f336f98b97f1ea3c7a6bfe1b6e45aec72011b9aeb",
         "host;x-amz-date"},
        {"get-vanilla-query-order-key-case",
         "GET",
         "/",
         "Param1=value1&Param2=value2",
         {},
         "",
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500",
         "host;x-amz-date"},
        {"get-vanilla-query-unreserved",
         "GET",
         "/",
         unreserved + '=' + unreserved,
         {},
         "",
         "9c3e54bfcdf0b19771a7f523ee5669cdf59bc7cc0884027167c21bb143a40197",
         "host;x-amz-date"},
        {"post-vanilla",
         "POST",
         "/",
         "",
         {},
         "",
         "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b",
         "host;x-amz-date"},
        {"post-header-key-sort",
         "POST",
         "/",
         "",
         {{"My-Header1", "value1"}},
         "",
         "c5410059b04c1ee005303aed430f6e6645f61f4dc9e1461ec8f8916fdf18852c",
         "host;my-header1;x-amz-date"},
        {"post-header-value-case",
         "POST",
         "/",
         "",
         {{"My-Header1", "VALUE1"}},
         "",
         "cdbc9802e29d2942e5e10b5bccfdd67c5f22c7c4e8ae67b53629efa58b974b7d",
         "host;my-header1;x-amz-date"},
        {"post-x-www-form-urlencoded",
         "POST",
         "/",
         "",
         {{"Content-Type", "application/x-www-form-urlencoded"}},
         "Param1=value1",
         "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a",
         "content-type;host;x-amz-date"},
    };
    for (const SuiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SignatureV4::Headers headers{{"Host", "example.amazonaws.com"}};
        headers += c.extraHeaders;
        headers += {QByteArray("X-Amz-Date"), QByteArray("20150830T123600Z")};
        const SignatureV4::Request request{c.method, c.path, c.query, headers,
                                           SignatureV4::payloadHash(c.body)};
        EXPECT_EQ(signer.signature(request, time), c.signature);
        EXPECT_EQ(SignatureV4::signedHeaders(headers), c.signedHeaders);
    }
}
