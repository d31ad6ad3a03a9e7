-- Portable DDL. /*CI*/ after a text column marks the personnel side's
-- case-insensitive comparison; each dialect renders it (SQLite NOCASE, PostgreSQL citext).

CREATE TABLE user_group (
  user_group   VARCHAR(10) /*CI*/ NOT NULL PRIMARY KEY,
  group_desc   VARCHAR(30) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE user_list (
  user_id      VARCHAR(8) /*CI*/ NOT NULL PRIMARY KEY,
  user_name    VARCHAR(30) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  password     VARCHAR(8) /*CI*/,
  active       VARCHAR(1) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE function_list (
  func_id      VARCHAR(30) /*CI*/ NOT NULL PRIMARY KEY,
  func_desc    VARCHAR(50) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE function_grant (
  func_id      VARCHAR(30) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/,
  PRIMARY KEY (user_group, func_id)
);

CREATE TABLE proc_grant (
  proc_id      VARCHAR(5) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/,
  PRIMARY KEY (user_group, proc_id)
);

CREATE TABLE proc_list (
  proc_id      VARCHAR(5) NOT NULL PRIMARY KEY,
  proc_desc    VARCHAR(30),
  proc_group   VARCHAR(10),
  proc_type    VARCHAR(10),
  update_user  VARCHAR(8),
  update_time  DATETIME
);
