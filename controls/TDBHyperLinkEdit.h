#pragma once

#include "controls/FieldLink.h"

#include <QLineEdit>
#include <QUrl>
#include <functional>

class DataSource;
class Prompter;

// A link-style edit bound to a folder field: the text looks like a link, and
// a double-click opens the folder with the system's file manager (through a
// replaceable opener) and emits linkOpened. Only an existing folder on this
// machine is opened; anything else is refused with a warning.
class TDBHyperLinkEdit : public QLineEdit
{
    Q_OBJECT

public:
    static const QString NotLocalWarning;
    static const QString MissingWarning;

    using Opener = std::function<bool(const QUrl&)>;

    // The prompter gives the warnings of a refused double-click.
    explicit TDBHyperLinkEdit(Prompter& prompter, QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

    // Text put before the value to make the link (empty by default).
    void setLinkPrefix(const QString& prefix) { m_prefix = prefix; }
    QString linkPrefix() const { return m_prefix; }
    // QDesktopServices::openUrl unless replaced.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // Return moves the focus to the next control and is swallowed (default false).
    void setReturnNext(bool on) { m_returnNext = on; }
    // The text as a local file address; empty when it names no path on this
    // machine (another scheme, or another machine's share).
    QUrl linkUrl() const;

signals:
    void linkOpened(const QUrl& url);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void onTextEdited(const QString& text);

    Prompter& m_prompter;
    FieldLink m_link;
    QString m_prefix;
    Opener m_opener;
    bool m_returnNext = false;
};
