#pragma once
// An image list, destroyed with the object only when the object owns it.

#include <windows.h>
#include <commctrl.h>

class CImageList
{
public:
	// No list yet.
	CImageList();
	~CImageList();

	// Loads the bitmap resource as a list of images nWidth wide, crMask transparent; requires no
	// list yet. bOwner tells whether this object destroys the list.
	void LoadRsc(int iRscID, int nWidth, COLORREF crMask, bool bOwner);

	HIMAGELIST Handle() const { return m_hImageList; }
	bool Owner() const { return m_bOwner; }
	// ImageList_GetImageCount; requires a list.
	int Count() const;

private:
	HIMAGELIST m_hImageList;
	bool       m_bOwner;

	CImageList(const CImageList&) = delete;
	CImageList& operator=(const CImageList&) = delete;
};
