/*
 * Checks two launcher functions against tables of cases. ShortcutAddress takes the URL value from
 * the first [InternetShortcut] section of a shortcut file's text. IsWebAddress decides whether an
 * address may go to the opener. An empty expected address means that no address is found.
 */
#include "launcher/internet_shortcut.h"

#include <gtest/gtest.h>

namespace {

using launcher::IsWebAddress;
using launcher::ShortcutAddress;

// The cases fix the reading rules: section and key names match in any case, and spaces around the
// brackets and the '=' are dropped. CRLF, LF and a lone CR all end a line, and lines starting with
// ';' are skipped. The first URL of the section wins, and a value keeps any '=' after the first.
TEST(InternetShortcut, ReadsTheAddressOfItsSection) {
  struct Case {
    const char* text;
    const char* address;
  } cases[] = {
      {"[InternetShortcut]\r\nURL=https://example.com/play\r\n",
       "https://example.com/play"},
      {"[internetshortcut]\nurl=http://example.com/?a=1&b=2",
       "http://example.com/?a=1&b=2"},
      {"[InternetShortcut]\rURL=https://example.com/\r",
       "https://example.com/"},  // lone CR
      {"\xEF\xBB\xBF[InternetShortcut]\nURL=https://example.com/",
       "https://example.com/"},
      {"  [ InternetShortcut ]  \n  URL  =  https://example.com/  \n",
       "https://example.com/"},
      {"[InternetShortcut]\n; "
       "URL=https://comment.example/\nIconIndex=0\nURL=https://a.example/\n"
       "URL=https://b.example/",
       "https://a.example/"},
      {"[Other]\nURL=https://other.example/\n[InternetShortcut]\nURL=https://"
       "example.com/",
       "https://example.com/"},
      {"[InternetShortcut]\nURL=https://a.example/=b", "https://a.example/=b"},
      // The first section of the name counts, even without a URL of its own.
      {"[InternetShortcut]\nIconIndex=0\n[InternetShortcut]\nURL=https://late.example/",
       ""},
      {"URL=https://no-section.example/", ""},
      {"[Other]\nURL=https://other.example/", ""},
      {"[InternetShortcut]\nURLs=https://example.com/", ""},
      {"[InternetShortcut]\nURL=", ""},
      {"", ""},
      {"[InternetShortcut\nURL=https://unclosed.example/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortcutAddress(c.text), c.address) << c.text;
}

// Only an http or https scheme, in any case, followed by '//' and a host passes. A leading space
// or '-', an inner space, a control character or a missing host fails.
TEST(InternetShortcut, OnlyHttpAndHttpsAddressesAreForTheOpener) {
  struct Case {
    const char* address;
    bool web;
  } cases[] = {
      {"https://example.com/play", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"https://example.com/a?b=c&d=e#f", true},
      {"https://user@example.com:8080/", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com/", false},
      {"data:text/html,<b>x</b>", false},
      {"https:example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {" https://example.com/", false},
      {"-https://example.com/", false},
      {"https://example.com/ --option", false},
      {"https://example.com/\x01", false},
      {"https://example.com/\n", false},
      {"httpsx://example.com/", false},
      {"/usr/bin/program", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

}  // namespace
