// ID tokens: what verifies, what is expired, and what is refused.
#include <gtest/gtest.h>

#include "server/accounts/Crypto.h"
#include "server/accounts/TokenSigner.h"

namespace vs {
namespace {

TEST(Tokens, IssuedTokensVerifyUntilTheyExpire) {
    TokenSigner signer(std::string(40, 's'), "iss", "aud");
    std::string token = signer.Issue("uid1", 1000, 1000);
    TokenClaims claims;
    EXPECT_EQ(signer.Verify(token, 1000, claims), TokenCheck::Valid);
    EXPECT_EQ(claims.uid, "uid1");
    EXPECT_EQ(claims.claims["user_id"], "uid1");
    EXPECT_EQ(claims.claims["exp"], 1000 + 3600);
    // The limit itself is already expired: issued at 1000, the token has exp 4600 and fails at
    // exactly 4600.
    EXPECT_EQ(signer.Verify(token, 1000 + 3600, claims), TokenCheck::Expired);
    EXPECT_EQ(signer.Verify(token, 1000 - 3600, claims), TokenCheck::Invalid);  // issued in the future

    TokenSigner other(std::string(40, 't'), "iss", "aud");
    // Same secret and issuer as the signer, so only the audience can cause the refusal.
    TokenSigner otherAudience(std::string(40, 's'), "iss", "aud2");
    EXPECT_EQ(other.Verify(token, 1000, claims), TokenCheck::Invalid);
    EXPECT_EQ(otherAudience.Verify(token, 1000, claims), TokenCheck::Invalid);
    // Covers the wrong number of parts, three empty parts, and a genuine token with its signature
    // lengthened or shortened.
    for (std::string bad : {std::string(""), std::string("a.b"), std::string("a.b.c.d"), token + "x",
                            token.substr(0, token.size() - 2), std::string("..")}) {
        EXPECT_EQ(signer.Verify(bad, 1000, claims), TokenCheck::Invalid) << bad;
    }
    // "alg": "none" with no signature is refused.
    std::string none = Base64UrlEncode(R"({"alg":"none"})") + "." +
                       token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1) + ".";
    EXPECT_EQ(signer.Verify(none, 1000, claims), TokenCheck::Invalid);
}

TEST(Tokens, Base64UrlRoundTripsAndRefusesOtherAlphabets) {
    for (std::string s : {"", "f", "fo", "foo", "foob", "\xff\xfe\x00\x01"})
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(s)), s);
    // '+' and '/' belong to the standard Base64 alphabet; the URL form uses '-' and '_' in their
    // place.
    EXPECT_FALSE(Base64UrlDecode("ab+/"));
    // One character carries 6 bits, too few for a byte.
    EXPECT_FALSE(Base64UrlDecode("a"));
    EXPECT_EQ(RandomAlphanumeric(28).size(), 28u);
    EXPECT_NE(RandomAlphanumeric(28), RandomAlphanumeric(28));
}

}  // namespace
}  // namespace vs
