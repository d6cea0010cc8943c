#pragma once
// The About box: the program's version and legal notice from its version resource, and links to
// the project's e-mail address and web site.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/URLLabel.hpp>

class CAboutDlg : public CDialog
{
public:
	CAboutDlg();
	virtual ~CAboutDlg();

	CLabel    m_oVersion;
	CLabel    m_oLegal;
	CURLLabel m_oMailLink;
	CURLLabel m_oWebLink;

protected:
	virtual void OnInitDialog() override;

private:
	// The links' font: the dialog's, underlined.
	CFont m_oLinkFont;

	void UnderlineLinks();
};
