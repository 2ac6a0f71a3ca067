#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vomo::tools {

/// A plain HTML page of the sign-on and information pages: a title, paragraphs, links and forms. Every
/// text put in is escaped, so values the shopper typed cannot inject markup.
class HtmlPage {
  public:
    struct Field {
        std::string name;
        std::string label;
        std::string type = "text";  // "text", "password", "tel" or "hidden"
        std::string value;
    };

    explicit HtmlPage(std::string title);

    void heading(std::string_view text);
    void paragraph(std::string_view text);
    /// A paragraph marked as an error message (class "error").
    void error(std::string_view text);
    void link(std::string_view text, std::string_view href);
    void form(std::string_view action, const std::vector<Field>& fields, std::string_view submitLabel);

    std::string render() const;

    static std::string escape(std::string_view text);

  private:
    std::string title_;
    std::string body_;
};

}  // namespace vomo::tools
