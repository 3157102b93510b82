#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

// Colours the HTML, CSS and JavaScript of an effect's code as the document's
// structure has it: CSS inside <style> and style="…", JavaScript inside
// <script> and on…="…" attributes. What a line leaves open (a comment, a
// tag, a quoted value, a style sheet or a script) is carried to the next line
// in the block state. Text that is none of the coloured kinds keeps the
// widget's own text colour. Lines longer than LongLine characters are left
// plain, so a huge one-line file costs nothing to show.
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Role {
        Tag,
        AttributeName,
        AttributeValue,
        Comment,
        CssSelector,
        CssProperty,
        CssValue,
        Keyword,
        String,
        Number,
    };
    static constexpr int RoleCount = 10;
    static constexpr int LongLine = 2000;
    // The format property that names the role of a coloured range.
    static constexpr int RoleProperty = QTextFormat::UserProperty + 1;

    explicit CodeHighlighter(QObject *parent = nullptr);

    // Chooses the colour set that reads well on `background`: the dark set
    // on light backgrounds, the light set on dark ones.
    void SetBackground(const QColor &background);
    bool ForDarkBackground() const { return m_forDarkBackground; }

    static bool IsDarkBackground(const QColor &background);
    // The colour of `role` in the set for light backgrounds (`forDarkBackground`
    // false) or for dark ones.
    static QColor RoleColour(Role role, bool forDarkBackground);

protected:
    void highlightBlock(const QString &text) override;

private:
    void ApplyColours();

    bool m_forDarkBackground = false;
    std::array<QTextCharFormat, RoleCount> m_formats;
};
