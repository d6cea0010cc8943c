#pragma once
// The "About Orvid" box: the program's version and legal notice from its version information.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/Label.hpp>

class AboutDlg : public CDialog
{
public:
	AboutDlg();
	virtual ~AboutDlg();

	// The version shown: the product version, marked " [Debug]" in a diagnostic build.
	static CString VersionText();
	static CString LegalText();

protected:
	virtual void OnInitDialog() override;

private:
	CLabel m_oVersion;
	CLabel m_oLegal;
};
