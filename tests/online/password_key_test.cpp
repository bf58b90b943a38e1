// The key derived from a password for a secure server, and the salts and
// limits that a server may hand out.
#include <gtest/gtest.h>
#include <sodium.h>

#include <random>

#include "online/password_cost.h"
#include "online/password_hash.h"
#include "online/password_key.h"

namespace quorvine {
namespace {

// An account hashed the open way keeps its password: the key is the hash
// part of its text form.
TEST(PasswordKey, IsTheHashPartOfTheOpenForm) {
  const std::string hash = HashPassword("secret");
  const std::size_t cut = hash.rfind('$');
  const std::string params = hash.substr(0, cut);
  std::array<unsigned char, 32> raw{};
  std::size_t length = 0;
  const std::string part = hash.substr(cut + 1);
  ASSERT_EQ(sodium_base642bin(raw.data(), raw.size(), part.data(), part.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL_NO_PADDING),
            0);
  std::array<char, 65> hex{};
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), length);
  EXPECT_EQ(DerivePasswordKey(params, "secret"), hex.data());
  EXPECT_NE(DerivePasswordKey(params, "Secret"), hex.data());
}

TEST(PasswordKey, NewParamsGiveAFreshSaltAndAKey) {
  const std::string a = NewPasswordParams(), b = NewPasswordParams();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("$argon2id$v=19$", 0), 0u) << a;
  EXPECT_EQ(DerivePasswordKey(a, "pw").size(), 64u);
  EXPECT_EQ(DerivePasswordKey(a, "pw"), DerivePasswordKey(a, "pw"));
}

// Whatever a server hands out, the program derives no key from what is not
// of the form, and never more than the bounds allow.
TEST(PasswordKey, RefusesParamsThatAreNotOfTheFormOrOutOfBounds) {
  const std::string salt = "AAAAAAAAAAAAAAAAAAAAAA";
  for (const std::string& params :
       {std::string(), "$argon2i$v=19$m=65536,t=2,p=1$" + salt, "$argon2id$v=19$m=65536,t=2,p=4$" + salt,
        std::string("$argon2id$v=19$m=65536,t=2,p=1$"), "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "AA",
        "$argon2id$v=19$m=99999999,t=2,p=1$" + salt, "$argon2id$v=19$m=65536,t=0,p=1$" + salt,
        "$argon2id$v=19$m=65536,t=99,p=1$" + salt, "$argon2id$v=19$m=4,t=2,p=1$" + salt,
        "$argon2id$v=19$m=,t=2,p=1$" + salt, "$argon2id$v=19$m=-1,t=2,p=1$" + salt}) {
    EXPECT_EQ(DerivePasswordKey(params, "pw"), "") << params;
  }
}

// A hostile server may not make the key cheap to guess: limits below 19 MiB
// or 2 passes are refused, and the bounds themselves are limits a server may
// hand out.
TEST(PasswordKey, LimitsBelowTheFloorAreRefused) {
  const std::string salt = "AAAAAAAAAAAAAAAAAAAAAA";
  const struct {
    const char* limits;
    bool derived;
  } cases[] = {
      {"m=8,t=1", false},     {"m=19455,t=2", false},  {"m=19456,t=1", false},  {"m=1048576,t=1", false},
      {"m=65536,t=1", false}, {"m=262145,t=2", false}, {"m=19456,t=11", false}, {"m=19456,t=2", true},
      {"m=65536,t=2", true},  {"m=19456,t=10", true},
  };
  for (const auto& row : cases) {
    const std::string key = DerivePasswordKey(std::string("$argon2id$v=19$") + row.limits + ",p=1$" + salt, "pw");
    EXPECT_EQ(key.size(), row.derived ? 64u : 0u) << row.limits;
  }
}

// New hashes and keys cost libsodium's interactive limits unless the cost
// is lowered, and never less than the floor that a key is still derived
// from; what an account was made with is read back from its own text.
TEST(PasswordKey, NewHashesAndKeysFollowTheCostAndNeverGoBelowTheFloor) {
  ASSERT_EQ(PasswordCost().MemoryKiB, InteractivePasswordCost().MemoryKiB);
  ASSERT_EQ(PasswordCost().Passes, InteractivePasswordCost().Passes);
  EXPECT_NE(NewPasswordParams().find("m=65536,t=2,"), std::string::npos);
  EXPECT_NE(HashPassword("pw").find("m=65536,t=2,"), std::string::npos);
  const std::string interactive = HashPassword("pw");

  SetPasswordCost({1, 8});
  EXPECT_EQ(PasswordCost().MemoryKiB, 19456u);
  EXPECT_EQ(PasswordCost().Passes, 2u);
  const std::string params = NewPasswordParams();
  const std::string hash = HashPassword("pw");
  SetPasswordCost(InteractivePasswordCost());

  EXPECT_NE(params.find("m=19456,t=2,"), std::string::npos) << params;
  EXPECT_EQ(DerivePasswordKey(params, "pw").size(), 64u);
  EXPECT_NE(hash.find("m=19456,t=2,"), std::string::npos) << hash;
  EXPECT_TRUE(VerifyPassword(hash, "pw"));
  EXPECT_FALSE(VerifyPassword(hash, "pW"));
  EXPECT_TRUE(VerifyPassword(interactive, "pw"));
}

TEST(PasswordKey, FuzzedParamsNeverCrash) {
  std::mt19937 random(16);
  const std::string base = "$argon2id$v=19$m=8,t=1,p=1$AAAAAAAAAAAAAAAAAAAAAA";
  for (int round = 0; round < 400; ++round) {
    std::string params = base;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      const std::size_t at = random() % params.size();
      switch (random() % 3) {
        case 0:
          params[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          params.erase(at, 1 + random() % 4);
          break;
        default:
          params.insert(params.begin() + static_cast<std::ptrdiff_t>(at), "$,=0123456789mtp"[random() % 16]);
      }
      if (params.empty()) params.push_back('$');
    }
    const std::string key = DerivePasswordKey(params, "pw");
    EXPECT_TRUE(key.empty() || key.size() == 64u) << params;
  }
}

}  // namespace
}  // namespace quorvine
