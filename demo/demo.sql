-- The demo database: a small shop with customers, products and orders.
CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  name VARCHAR(40) NOT NULL,
  city VARCHAR(30),
  joined DATE,
  vip BIT
);
CREATE TABLE products (
  id INTEGER PRIMARY KEY,
  name VARCHAR(40) NOT NULL,
  price DECIMAL(10,2),
  notes TEXT
);
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER REFERENCES customers(id),
  product_id INTEGER REFERENCES products(id),
  quantity INTEGER,
  placed TIMESTAMP
);
INSERT INTO customers VALUES
  (1, 'Ada Lovelace', 'London', '1999-12-10', 1),
  (2, 'Jürgen Müller', 'München', '2004-03-01', 0),
  (3, 'Élodie Dubois', 'Lyon', '2011-07-14', 0),
  (4, 'Søren Kierkegaard', 'København', NULL, 1),
  (5, 'Иван Петров', 'Москва', '2020-02-29', 0),
  (6, 'Grace Hopper', NULL, '1985-06-01', 1);
INSERT INTO products VALUES
  (1, 'Teapot', 12.50, 'Glazed stoneware, 1 litre'),
  (2, 'Cup', 3.20, NULL),
  (3, 'Kettle €', 29.99, 'Electric; 1.7 litres'),
  (4, 'Tray', 8.00, 'Beech wood');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
INSERT INTO orders
  SELECT i, 1 + (i * 7) % 6, 1 + (i * 3) % 4, 1 + i % 5,
         datetime('2025-01-01 09:00:00', '+' || (i * 37) || ' minutes')
  FROM n;
