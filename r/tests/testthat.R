library(testthat)
library(lexaret)
test_check("lexaret")
