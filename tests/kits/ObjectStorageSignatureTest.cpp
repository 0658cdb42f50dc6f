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
