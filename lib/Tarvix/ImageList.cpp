/*
 * Wraps a common-controls image list that is loaded once from a bitmap resource and then queried.
 */
#include <Tarvix/ImageList.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

CImageList::CImageList()
	: m_hImageList(NULL), m_bOwner(false)
{
}

CImageList::~CImageList()
{
	if ( (m_hImageList != NULL) && m_bOwner )
		::ImageList_Destroy(m_hImageList);
}

void CImageList::LoadRsc(int iRscID, int nWidth, COLORREF crMask, bool bOwner)
{
	ASSERT(m_hImageList == NULL);

	// A second load is ignored, so the handle already held is not lost.
	if (m_hImageList != NULL)
		return;

	// The image count follows from the bitmap's width: 160 pixels at nWidth 16 give 10 images.
	m_hImageList = ::ImageList_LoadImageW(CModule::This().Handle(), MAKEINTRESOURCEW(iRscID),
		nWidth, 0, crMask, IMAGE_BITMAP, LR_DEFAULTCOLOR);
	m_bOwner = bOwner;

	ASSERT(m_hImageList != NULL);
}

int CImageList::Count() const
{
	ASSERT(m_hImageList != NULL);

	return ::ImageList_GetImageCount(m_hImageList);
}
