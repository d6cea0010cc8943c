#pragma once
// Reference-counted owning pointer. Every SharedPtr holding one object shares one separately
// allocated counter; the object and the counter are deleted together when the last one goes.
// The counter changes only with interlocked (atomic, full-barrier) operations, so copies may be
// made and destroyed on different threads; one SharedPtr value itself is not thread-safe.

#include <Core/Debug.hpp>
#include <Core/Exception.hpp>

namespace Core
{

template<typename T>
class SharedPtr
{
public:
	typedef T element_type;

	SharedPtr()
		: m_pObject(nullptr), m_pnRefCount(nullptr)
	{
	}

	// Takes ownership of the object (deleted again if the counter cannot be allocated).
	explicit SharedPtr(T* pObject)
		: m_pObject(nullptr), m_pnRefCount(nullptr)
	{
		reset(pObject);
	}

	SharedPtr(const SharedPtr& oOther)
		: m_pObject(oOther.m_pObject), m_pnRefCount(oOther.m_pnRefCount)
	{
		AddRef();
	}

	// Sharing from a pointer to a derived class.
	template<typename U>
	SharedPtr(const SharedPtr<U>& oOther)
		: m_pObject(oOther.m_pObject), m_pnRefCount(oOther.m_pnRefCount)
	{
		AddRef();
	}

	~SharedPtr()
	{
		reset(nullptr);
	}

	SharedPtr& operator=(const SharedPtr& oOther)
	{
		Assign(oOther.m_pObject, oOther.m_pnRefCount);
		return *this;
	}

	template<typename U>
	SharedPtr& operator=(const SharedPtr<U>& oOther)
	{
		Assign(oOther.m_pObject, oOther.m_pnRefCount);
		return *this;
	}

	// Releases the current object and takes ownership of the new one (null for none).
	// Resetting to the pointer already held is a programming error; it changes nothing.
	void reset(T* pObject = nullptr)
	{
		ASSERT((pObject == nullptr) || (pObject != m_pObject));

		if ((pObject != nullptr) && (pObject == m_pObject))
			return;

		long* pnRefCount = nullptr;

		if (pObject != nullptr)
		{
			try
			{
				pnRefCount = new long(1);
			}
			catch (...)
			{
				delete pObject;
				throw;
			}
		}

		Release();

		m_pObject    = pObject;
		m_pnRefCount = pnRefCount;
	}

	// The raw pointer, possibly null.
	T* get() const noexcept
	{
		return m_pObject;
	}

	// Raise NullPtrException when empty.
	T* operator->() const
	{
		if (m_pObject == nullptr)
			throw NullPtrException();

		return m_pObject;
	}

	T& operator*() const
	{
		if (m_pObject == nullptr)
			throw NullPtrException();

		return *m_pObject;
	}

private:
	template<typename U> friend class SharedPtr;

	T*    m_pObject;
	long* m_pnRefCount;	// Null exactly when m_pObject is null.

	void AddRef()
	{
		if (m_pnRefCount != nullptr)
			__sync_add_and_fetch(m_pnRefCount, 1);
	}

	void Release()
	{
		if ((m_pnRefCount != nullptr) && (__sync_sub_and_fetch(m_pnRefCount, 1) == 0))
		{
			delete m_pObject;
			delete m_pnRefCount;
		}

		m_pObject    = nullptr;
		m_pnRefCount = nullptr;
	}

	void Assign(T* pObject, long* pnRefCount)
	{
		if (pObject == m_pObject)
			return;

		// Take the new reference first: the object released may own the one being assigned.
		if (pnRefCount != nullptr)
			__sync_add_and_fetch(pnRefCount, 1);

		Release();

		m_pObject    = pObject;
		m_pnRefCount = pnRefCount;
	}
};

} // namespace Core
