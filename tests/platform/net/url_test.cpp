// Percent-encoding and the redaction of secrets in addresses meant for log lines.
#include "platform/net/url.h"

#include <gtest/gtest.h>

namespace oru::net {
namespace {

TEST(UrlTest, EncodesAllButUnreserved) {
    EXPECT_EQ(UrlEncode("AZaz09-._~"), "AZaz09-._~");
    // A space becomes %20, not a plus sign, and a literal plus becomes %2B, so the two cannot be
    // confused.
    EXPECT_EQ(UrlEncode("a b+c&d=e/f?g#h%"), "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25");
    // Encoding works on bytes: the accented letter is two bytes in UTF-8, C3 and A0, and gives two
    // escapes.
    EXPECT_EQ(UrlEncode("xin chào"), "xin%20ch%C3%A0o");
    // The explicit length keeps the zero byte, at which a plain C string would end.
    EXPECT_EQ(UrlEncode(std::string("\0\n", 2)), "%00%0A");
    EXPECT_EQ(FormEncode({{"grant_type", "urn:ibm:params:oauth:grant-type:apikey"}, {"apikey", "a b"}}),
              "grant_type=urn%3Aibm%3Aparams%3Aoauth%3Agrant-type%3Aapikey&apikey=a%20b");
}

TEST(UrlTest, RedactsNamedQueryParameters) {
    struct Case {
        const char* url;
        const char* expected;
    };
    // Names are compared whole and after decoding: "k%65y" matches "key" but keeps its spelling,
    // while "monkey" does not match. A password before the host is masked whatever names are
    // given.
    for (const Case c : {
             Case{"https://h/language/translate/v2?key=SECRET",
                  "https://h/language/translate/v2?key=REDACTED"},
             Case{"https://h/p?a=1&key=SECRET&b=2", "https://h/p?a=1&key=REDACTED&b=2"},
             Case{"wss://h/r?model=x&access_token=T0K3N#frag",
                  "wss://h/r?model=x&access_token=REDACTED#frag"},
             Case{"https://h/p?k%65y=SECRET", "https://h/p?k%65y=REDACTED"},
             Case{"https://h/p?monkey=fine&key=", "https://h/p?monkey=fine&key=REDACTED"},
             Case{"https://h/p", "https://h/p"},
             Case{"https://h/p?", "https://h/p?"},
             Case{"https://h/p#key=not-a-query", "https://h/p#key=not-a-query"},
             Case{"http://user:pass@h:80/p?x=1", "http://user:REDACTED@h:80/p?x=1"},
             Case{"http://user@h/p", "http://user@h/p"},
         }) {
        EXPECT_EQ(RedactUrl(c.url, {"key", "access_token"}), c.expected) << c.url;
    }
    // Without a list of names, the default one covers these three.
    EXPECT_EQ(RedactUrl("https://h/p?apikey=S&token=T&key=K&x=1"),
              "https://h/p?apikey=REDACTED&token=REDACTED&key=REDACTED&x=1");
}

}  // namespace
}  // namespace oru::net
