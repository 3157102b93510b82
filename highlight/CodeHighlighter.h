#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTimer>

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

    // After a change the lines from it on that one screen of the pane can
    // show are coloured at once, so the screen drawn next is coloured; the
    // lines beyond are coloured in slices of SliceBudget characters while the
    // program is idle.
    static constexpr int DefaultScreenLines = 60;
    static constexpr int SliceBudget = 64 * 1024;
    // The block state of a line not coloured yet: the state a new line
    // starts with, so a pass that runs out of budget stops at the first new
    // line instead of walking all the lines after it.
    static constexpr int Pending = -1;

    explicit CodeHighlighter(QObject *parent = nullptr);
    ~CodeHighlighter() override;

    // Colours `document` (nullptr: takes the colours off the one coloured).
    void Attach(QTextDocument *document);
    // Whether lines are still waiting to be coloured.
    bool HasPendingLines() const { return m_idle.isActive(); }
    // How many lines one screen of the widget showing the document holds at
    // most (each line taken as unwrapped).
    void SetScreenLines(int lines) { m_screenLines = qMax(1, lines); }
    int ScreenLines() const { return m_screenLines; }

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
    void ColourAll();
    void Colour(int from, int charsRemoved, int charsAdded);
    void ContinuePass();
    void MarkPending(int number);

    bool m_forDarkBackground = false;
    int m_screenLines = DefaultScreenLines;
    // What the running pass may still colour: lines and characters.
    int m_linesLeft = DefaultScreenLines;
    int m_budget = SliceBudget;
    int m_firstPending = 0;
    // The number of the line coloured last, and whether a colouring of this
    // class is running (its own format changes come back as changes).
    int m_lastColoured = -1;
    bool m_colouring = false;
    // Runs the next slice once the events waiting, a repaint among them,
    // are handled.
    QTimer m_idle;
    std::array<QTextCharFormat, RoleCount> m_formats;
};
