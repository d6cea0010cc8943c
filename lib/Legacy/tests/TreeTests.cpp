/*
 * Exercises a tree that owns its nodes: the order of children, parent links, writable data and the
 * deletion of whole subtrees. MakeSubtree builds the same seven-node tree for most of the tests,
 * and Counted, the node data, shows through its live count how many nodes exist. That count is
 * shared and never reset, so each test relies on the earlier ones having freed their nodes.
 */
#include <Legacy/Tree.hpp>

#include <gtest/gtest.h>

#include "AssertCounter.hpp"

namespace
{

// Counts live instances, to see which nodes a tree deletes.
struct Counted
{
	Counted() : m_nValue(0)	{ ++s_nLive; }
	explicit Counted(int nValue) : m_nValue(nValue)	{ ++s_nLive; }
	// Nodes are built from a temporary Counted. An uncounted copy would leave the total one too
	// low per node once the temporary's destructor has run.
	Counted(const Counted& oOther) : m_nValue(oOther.m_nValue)	{ ++s_nLive; }
	~Counted()	{ --s_nLive; }

	int m_nValue;

	static inline int s_nLive = 0;
};

typedef TTreeNode<Counted> Node;

// A root with three children, the middle one with two children of its own, one of which has a
// child: four levels.
Node* MakeSubtree()
{
	// The values spell the path: 21 is the first child of 2, and 211 the first child of 21.
	Node* pRoot   = new Node(Counted(0));
	Node* pMiddle = new Node(Counted(2));
	Node* pLeaf   = new Node(Counted(21));

	pRoot->AddChild(new Node(Counted(1)));
	pRoot->AddChild(pMiddle);
	pRoot->AddChild(new Node(Counted(3)));
	// The middle node already hangs under the root here, so children can be added to an attached
	// node.
	pMiddle->AddChild(pLeaf);
	pMiddle->AddChild(new Node(Counted(22)));
	pLeaf->AddChild(new Node(Counted(211)));

	return pRoot;
}

}

TEST(Tree, AddChildKeepsOrderAndSetsTheParent)
{
	TTree<Counted> oTree;

	EXPECT_EQ(oTree.Root(), nullptr);

	oTree.SetRoot(MakeSubtree());

	const Node* pRoot = oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	EXPECT_EQ(pRoot->Parent(), nullptr);
	EXPECT_EQ(pRoot->Data().m_nValue, 0);
	ASSERT_EQ(pRoot->Children().Size(), 3);

	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(pRoot->Children()[i]->Data().m_nValue, i + 1);
		EXPECT_EQ(pRoot->Children()[i]->Parent(), pRoot);
	}

	const Node* pMiddle = pRoot->Children()[1];

	ASSERT_EQ(pMiddle->Children().Size(), 2);
	EXPECT_EQ(pMiddle->Children()[0]->Data().m_nValue, 21);
	EXPECT_EQ(pMiddle->Children()[1]->Data().m_nValue, 22);
	EXPECT_EQ(pMiddle->Children()[0]->Parent(), pMiddle);
	ASSERT_EQ(pMiddle->Children()[0]->Children().Size(), 1);
	EXPECT_EQ(pMiddle->Children()[0]->Children()[0]->Data().m_nValue, 211);
	EXPECT_EQ(pRoot->Children()[2]->Children().Size(), 0);
}

TEST(Tree, ClearAndTheDestructorDeleteEveryNode)
{
	{
		TTree<Counted> oTree;

		oTree.SetRoot(MakeSubtree());
		// One root, three children, two grandchildren and one great-grandchild.
		ASSERT_EQ(Counted::s_nLive, 7);

		oTree.Clear();
		EXPECT_EQ(oTree.Root(), nullptr);
		EXPECT_EQ(Counted::s_nLive, 0);

		// Clearing an already empty tree must do nothing, and the tree must accept a root
		// afterwards.
		oTree.Clear();
		oTree.SetRoot(MakeSubtree());
		EXPECT_EQ(Counted::s_nLive, 7);
	}

	EXPECT_EQ(Counted::s_nLive, 0);
}

TEST(Tree, NodeDataIsWritable)
{
	Node oNode;

	oNode.Data().m_nValue = 5;
	// The cast selects the const access, which must see the value written through the other one.
	EXPECT_EQ(static_cast<const Node&>(oNode).Data().m_nValue, 5);
}

TEST(Tree, SettingARootOverAnotherDeletesTheOldNodes)
{
	TTree<Counted> oTree;
	AssertCounter oAsserts;

	oTree.SetRoot(MakeSubtree());
	EXPECT_EQ(oAsserts.Count(), 0);

	Node* pNewRoot = new Node(Counted(9));

	// The tree reports the misuse but still takes the new root, and the seven old nodes are
	// deleted, leaving one.
	oTree.SetRoot(pNewRoot);
	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(1));
	EXPECT_EQ(oTree.Root(), pNewRoot);
	EXPECT_EQ(Counted::s_nLive, 1);
}
